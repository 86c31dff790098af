#include "TextExcerpt.h"

#include <QList>
#include <QStringDecoder>

namespace mdlGeneral {
namespace {

bool IsBlank(char byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

// The length of the UTF-8 sequence a lead byte opens; 0 for a byte that opens none.
qsizetype SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The printable character the sequence at the start of bytes encodes, if any.
QString PrintableSequence(QByteArrayView bytes)
{
    const qsizetype length = SequenceLength(static_cast<unsigned char>(bytes.front()));
    if (length == 0 || length > bytes.size())
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes.first(length));
    if (decoder.hasError() || decoded.isEmpty())
        return {};
    for (const char32_t character : decoded.toUcs4())
        if (!QChar::isPrint(character))
            return {};
    return decoded;
}

QString Escaped(QByteArrayView bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\\') {
            text += QStringLiteral("\\\\");
            ++i;
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += QLatin1Char(char(byte));
            ++i;
        } else if (const QString character = PrintableSequence(bytes.sliced(i)); !character.isEmpty()) {
            text += character;
            i += SequenceLength(byte);
        } else {
            text += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
            ++i;
        }
    }
    return text;
}

} // namespace

QString TextExcerpt(const QByteArray& bytes, qsizetype offset)
{
    const qsizetype at = qBound(qsizetype(0), offset, bytes.size());
    qsizetype lineStart = at > 0 ? bytes.lastIndexOf('\n', at - 1) + 1 : 0;
    qsizetype lineEnd = bytes.indexOf('\n', at);
    if (lineEnd < 0)
        lineEnd = bytes.size();
    while (lineStart < lineEnd && IsBlank(bytes[lineStart]))
        ++lineStart;
    while (lineEnd > lineStart && IsBlank(bytes[lineEnd - 1]))
        --lineEnd;
    // The fault's place stands in the middle when the line is too long to show.
    qsizetype start = qMax(lineStart, qMin(at, lineEnd) - kExcerptBytes / 2);
    const qsizetype end = qMin(lineEnd, start + kExcerptBytes);
    start = qMax(lineStart, end - kExcerptBytes);
    QString text = Escaped(QByteArrayView(bytes).sliced(start, end - start));
    if (start > lineStart)
        text.prepend(QStringLiteral("..."));
    if (end < lineEnd)
        text += QStringLiteral("...");
    return text;
}

} // namespace mdlGeneral
