#pragma once
// The kiosk printer's font and logotype directories: their table entries, the
// names in the file headers, the record a listed file carries to its download,
// and the byte-sum check of a downloaded file.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace PrinterDirectory {

// Where the tables lie in printer memory, how many entries each holds, and the
// end of the memory that the tables' files may occupy.
constexpr uint32_t kFontTable = 0x03FF80;
constexpr int32_t kFontEntries = 8;
constexpr uint32_t kLogotypeTable = 0x05FF00;
constexpr int32_t kLogotypeEntries = 16;
constexpr int32_t kEntrySize = 16;
constexpr uint32_t kImageEnd = 0x060000;
// The file headers and where their names lie.
constexpr int32_t kFontHeaderSize = 32;
constexpr int32_t kLogotypeHeaderSize = 16;
// The parameter block, whose tags name the firmware version.
constexpr uint32_t kParameterBlock = 0x000100;
constexpr int32_t kParameterBlockSize = 256;
// The firmware's pseudo-file: the first 128 KB of memory, never checksummed.
constexpr uint32_t kFirmwareEnd = 0x1FFFF;
constexpr int64_t kNoChecksum = -1;

struct Record {
    int64_t start = 0;
    int64_t end = 0;
    int64_t checksum = 0;
    int64_t firstWord = 0;
    bool used = false;
    // The file's length: end - 1 - start.
    int32_t Length() const { return int32_t(end - 1 - start); }
    // A used entry whose file lies inside the memory the tables describe.
    bool Sound() const { return start < end && end <= kImageEnd; }
};

// The records of a table of count entries, in reverse table order; empty when
// the table is shorter than its entries.
QList<Record> ParseTable(const QByteArray& table, int32_t count);

// The 32 bytes a listed file keeps in its scratch bytes: start, end, checksum
// and first word as little-endian doubles.
QByteArray RecordBytes(const Record& record);
// The record back; none when the bytes are not such a record.
std::optional<Record> RecordFromBytes(const QByteArray& bytes);

// The name in a file header: length bytes from offset, in code page 1252,
// with every NUL removed.
QString HeaderName(const QByteArray& header, int32_t offset, int32_t length);

// Whether the byte sum of the first count bytes, carried on with the bytes
// after them until a multiple of four bytes is added, equals the checksum.
// A checksum of 0, or of the firmware's -1, is not tested.
bool ChecksumMatches(const QByteArray& read, int32_t count, int64_t checksum);

} // namespace PrinterDirectory
