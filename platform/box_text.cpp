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
        const std::string_view part = ShownPart(line, kShownLineBytes);
        shown += Decode(part, anyLatin1);
        if (part.size() < line.size()) shown += kCutMark;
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
    while (lines.Next(line, end)) shown.append(line.substr(0, kShownLineBytes + 1)).append(end);
    return shown;
}

std::string BoxTextToBytes(const QString& text, bool latin1) {
    const QByteArray bytes = (latin1 && FitsLatin1(text)) ? text.toLatin1() : text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace tulvarine::platform
