// Conversion between the byte texts of the model and the texts of Qt boxes.
//
// Boxes hold LF line breaks; files hold what the pages write (CRLF), and a
// file shown in a box has every line end (model/line_ends.h) made LF. Bytes
// that are valid UTF-8 are shown as UTF-8; other bytes are shown as Latin-1,
// and a box filled that way gives the same bytes back (see controls.h).
#pragma once

#include <QChar>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

#include "model/text.h"

namespace tulvarine::platform {

// The most a control that only shows a text (a label, a button, a list line,
// a log, the status pane, a grid cell) shows of one line: a header of
// megabytes would keep the window from answering for seconds, and nobody reads
// past the first few hundred characters. Files and data boxes get the whole text.
inline constexpr std::size_t kShownLineBytes = 4000;
// Of a line cut short, its last bytes are shown too, after the mark.
inline constexpr std::size_t kShownTailBytes = 200;
// Ends a line that was cut: "…".
inline constexpr QChar kCutMark{0x2026};

// Bytes as a box shows them: CR LF and a lone CR become LF; UTF-8 when valid, otherwise
// Latin-1 (then *latin1 is set true, when given).
QString BytesToBoxText(std::string_view bytes, bool* latin1 = nullptr);

// Bytes as a control that only shows them shows them: each line (model/line_ends.h)
// decoded on its own, as BytesToBoxText decodes a text. A line of more than
// kShownLineBytes bytes shows its first kShownLineBytes - kShownTailBytes
// bytes, kCutMark and its last kShownTailBytes bytes (never a part of a UTF-8
// character); the mark is added after decoding, so it is the same whatever the
// bytes. *latin1 is set true when a line was shown as Latin-1. Of a line of
// megabytes only the shown parts are decoded. Any thread.
QString ShownBoxText(std::string_view bytes, bool* latin1 = nullptr);

// What ShownBoxText needs of bytes: each line kept to kShownLineBytes + 1
// bytes (its first ones and its last kShownTailBytes), line ends as they are.
// ShownBoxText shows it exactly as it shows bytes, so a worker hands the
// window no more than that.
std::string ShownBytes(std::string_view bytes);

// A box's text as bytes: UTF-8, or Latin-1 when latin1 is true and every
// character fits (a character beyond Latin-1 makes it UTF-8 after all).
std::string BoxTextToBytes(const QString& text, bool latin1 = false);

// Every LF not already preceded by CR becomes CR LF: a box saved to a file.
using tulvarine::WithCrLfLineEnds;

}  // namespace tulvarine::platform
