#include "printer/PrinterDirectory.h"

#include "platform/CodePage1252.h"

#include <QtEndian>

#include <cstring>

namespace PrinterDirectory {

namespace {

constexpr uint32_t kUnused = 0xFFFFFFFF;
constexpr int32_t kRecordBytes = 32;

uint32_t WordAt(const QByteArray& bytes, qsizetype offset)
{
    return qFromBigEndian<uint32_t>(bytes.constData() + offset);
}

void AppendDouble(QByteArray& bytes, int64_t value)
{
    const double number = double(value);
    uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    const uint64_t little = qToLittleEndian(bits);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

std::optional<int64_t> DoubleAt(const QByteArray& bytes, qsizetype offset)
{
    const uint64_t bits = qFromLittleEndian<uint64_t>(bytes.constData() + offset);
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    // Addresses and sums are whole 32-bit numbers, the firmware's -1 aside.
    if (!(number >= -1.0 && number <= double(kUnused)) || number != double(int64_t(number)))
        return std::nullopt;
    return int64_t(number);
}

} // namespace

QList<Record> ParseTable(const QByteArray& table, int32_t count)
{
    QList<Record> records(count);
    if (table.size() < qsizetype(count) * kEntrySize)
        return {};
    for (int32_t k = 0; k < count; ++k) {
        const qsizetype at = qsizetype(k) * kEntrySize;
        Record& record = records[count - 1 - k];
        record.firstWord = WordAt(table, at);
        record.checksum = WordAt(table, at + 4);
        record.start = WordAt(table, at + 8);
        record.end = WordAt(table, at + 12);
        record.used = record.start != kUnused;
    }
    return records;
}

QByteArray RecordBytes(const Record& record)
{
    QByteArray bytes;
    for (int64_t value : {record.start, record.end, record.checksum, record.firstWord})
        AppendDouble(bytes, value);
    return bytes;
}

std::optional<Record> RecordFromBytes(const QByteArray& bytes)
{
    if (bytes.size() != kRecordBytes)
        return std::nullopt;
    int64_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<int64_t> value = DoubleAt(bytes, i * 8);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    Record record{values[0], values[1], values[2], values[3], true};
    return record;
}

QString HeaderName(const QByteArray& header, int32_t offset, int32_t length)
{
    return platform::FromCp1252(header.mid(offset, length)).remove(QChar(0));
}

bool ChecksumMatches(const QByteArray& read, int32_t count, int64_t checksum)
{
    if (checksum == 0 || checksum == kNoChecksum)
        return true;
    uint32_t sum = 0;
    qsizetype added = 0;
    while (added < read.size() && (added < count || added % 4 != 0))
        sum += uint8_t(read[added++]);
    return sum == uint32_t(checksum);
}

} // namespace PrinterDirectory
