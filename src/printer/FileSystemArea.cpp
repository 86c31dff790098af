#include "printer/FileSystemArea.h"

namespace FileSystemArea {

namespace {

const QByteArray kSignature("FIS\x01", 4);
constexpr uint8_t kTypeMask = 0x3F;
constexpr uint8_t kEndMark = 0x3F;
constexpr uint8_t kLengthPrefix = 0x80;

} // namespace

int32_t SignatureIn(const QByteArray& block)
{
    // Candidates start at the block's first byte up to its last seven.
    const qsizetype last = qMin<qsizetype>(block.size(), kBlockSize) - 7;
    for (qsizetype at = 0; at <= last; ++at)
        if (block.mid(at, kSignature.size()) == kSignature)
            return int32_t(at);
    return -1;
}

QList<Entry> Entries(const QByteArray& window)
{
    QList<Entry> entries;
    const qsizetype end = qMin<qsizetype>(window.size(), kWindowSize);
    if (window.left(kSignature.size()) != kSignature)
        return entries;
    qsizetype at = kSignature.size();
    while (at + 1 < end) {
        Entry entry;
        entry.typeByte = uint8_t(window[at]);
        if ((entry.typeByte & kTypeMask) == kEndMark)
            break;
        entry.attribute = uint8_t(window[at + 1]);
        const qsizetype nameEnd = window.indexOf('\0', at + 2);
        if (nameEnd < 0 || nameEnd >= end)
            break;
        entry.name = window.mid(at + 2, nameEnd + 1 - (at + 2));
        qsizetype position = nameEnd + 1;
        int32_t accumulator = 0;
        while (position < end && (uint8_t(window[position]) & kLengthPrefix))
            accumulator = (accumulator + uint8_t(window[position++])) & ~int32_t(kLengthPrefix);
        if (position >= end)
            break;
        const int32_t length = accumulator + uint8_t(window[position]);
        if (position + 1 + length > end)
            break;
        entry.data = window.mid(position + 1, length);
        entries.append(entry);
        // The signature's parity is that of the even offsets from it.
        at = position + 1 + length;
        at += at % 2;
    }
    return entries;
}

QString FileType(uint8_t typeByte)
{
    switch (typeByte & kTypeMask) {
    case 2:
        return QStringLiteral("HWT");
    case 3:
        return QStringLiteral("PRM");
    case 4:
        return QStringLiteral("CTR");
    case 5:
        return QStringLiteral("PRO");
    case 6:
        return QStringLiteral("TPM");
    case 7:
        return QStringLiteral("HVF");
    case 8:
        return QStringLiteral("HVL");
    default:
        return QString();
    }
}

} // namespace FileSystemArea
