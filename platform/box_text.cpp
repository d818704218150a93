#include "platform/box_text.h"

#include <QStringDecoder>

#include "model/line_ends.h"

namespace tulvarine::platform {

namespace {
bool FitsLatin1(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

// bytes as UTF-8 when valid, otherwise as Latin-1 (latin1 then set true).
QString Decode(std::string_view bytes, bool& latin1) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError()) return text;
    latin1 = true;
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// What a control shows of one line: all of it, or its first bytes and its last
// ones around the mark. The end of a line often says the most (a count after a
// header, the reason after a path).
struct LineShown {
    std::string_view head;
    std::string_view tail;
    bool cut = false;
};

LineShown ShownOfLine(std::string_view line) {
    if (line.size() <= kShownLineBytes) return {line, {}, false};
    std::size_t from = line.size() - kShownTailBytes;
    // On to the start of a character: a UTF-8 character has at most three continuation bytes.
    for (int n = 0; n < 3 && from < line.size() && (static_cast<unsigned char>(line[from]) & 0xC0) == 0x80; ++n)
        ++from;
    return {ShownPart(line, kShownLineBytes - kShownTailBytes), line.substr(from), true};
}

// Both parts decoded the same way: as UTF-8 when both are valid, else as Latin-1.
QString DecodeShown(const LineShown& shown, bool& latin1) {
    bool invalid = false;
    QString head = Decode(shown.head, invalid);
    QString tail = Decode(shown.tail, invalid);
    if (invalid) {
        latin1 = true;
        head = QString::fromLatin1(shown.head.data(), qsizetype(shown.head.size()));
        tail = QString::fromLatin1(shown.tail.data(), qsizetype(shown.tail.size()));
    }
    return shown.cut ? head + kCutMark + tail : head;
}
}  // namespace

QString BytesToBoxText(std::string_view bytes, bool* latin1) {
    bool invalid = false;
    QString text = Decode(WithLfLineEnds(bytes), invalid);
    if (latin1 != nullptr) *latin1 = invalid;
    return text;
}

QString ShownBoxText(std::string_view bytes, bool* latin1) {
    bool anyLatin1 = false;
    if (bytes.size() <= kShownLineBytes) {  // no line to cut: one decoding when it is all UTF-8
        QString whole = BytesToBoxText(bytes, &anyLatin1);
        if (!anyLatin1) {
            if (latin1 != nullptr) *latin1 = false;
            return whole;
        }
    }
    QString shown;
    TextLines lines(bytes);
    std::string_view line, end;
    while (lines.Next(line, end)) {
        shown += DecodeShown(ShownOfLine(line), anyLatin1);
        if (!end.empty()) shown += QChar('\n');
    }
    if (latin1 != nullptr) *latin1 = anyLatin1;
    return shown;
}

std::string ShownBytes(std::string_view bytes) {
    if (bytes.size() <= kShownLineBytes + 1) return std::string(bytes);
    std::string shown;
    TextLines lines(bytes);
    std::string_view line, end;
    while (lines.Next(line, end)) {
        if (line.size() > kShownLineBytes + 1)  // still longer than shown, so ShownBoxText cuts it the same way
            shown.append(line.substr(0, kShownLineBytes + 1 - kShownTailBytes)).append(line.substr(line.size() - kShownTailBytes));
        else
            shown.append(line);
        shown.append(end);
    }
    return shown;
}

std::string BoxTextToBytes(const QString& text, bool latin1) {
    const QByteArray bytes = (latin1 && FitsLatin1(text)) ? text.toLatin1() : text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace tulvarine::platform
