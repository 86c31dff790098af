#include "printer/MRXPrinterMemory.h"

#include "comm/clsCommuncation.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "printer/PrinterDirectory.h"

#include <QCoreApplication>
#include <QtEndian>

namespace {

// The version enquiry of the access check; older firmware takes only small blocks.
const QByteArray kVersionEnquiry = QByteArray::fromHex("1b050700000000000103");
constexpr uint8_t kSmallBlockMajor = 3;
constexpr uint8_t kSmallBlockMinorLimit = 0x50;

} // namespace

QByteArray MRXPrinterMemory::AddressBytes(uint32_t address)
{
    const uint32_t bigAddress = qToBigEndian(address);
    return QByteArray(reinterpret_cast<const char*>(&bigAddress), sizeof bigAddress);
}

QByteArray MRXPrinterMemory::ReadCommand(uint32_t address, uint16_t count, uint8_t operation)
{
    QByteArray command = QByteArray("\x1b\x50\x04", 3) + AddressBytes(address);
    const uint16_t bigCount = qToBigEndian(count);
    command.append(reinterpret_cast<const char*>(&bigCount), sizeof bigCount);
    command.append(char(operation));
    return command;
}

bool MRXPrinterMemory::Write(const QByteArray& command)
{
    return m_connection->WriteDataByt(command, int32_t(command.size()), false, true) == 0;
}

int32_t MRXPrinterMemory::AccessCheck()
{
    if (!m_connection)
        return NotWritten;
    m_connection->PortCleanup(true);
    if (!Write(ReadCommand(0, 1, kRead)))
        return NotWritten;
    (void)m_connection->ReadByte();
    if (m_connection->BytesRead() != 1)
        return ReplyShort;
    m_blockSize = kLargeBlock;
    if (!Write(kVersionEnquiry))
        return NotWritten;
    QByteArray reply;
    int32_t got = 0;
    m_connection->ReadBytes(reply, 2, got);
    if (got < 2)
        return ReplyShort;
    if (uint8_t(reply[0]) >= kSmallBlockMajor && uint8_t(reply[1]) <= kSmallBlockMinorLimit)
        m_blockSize = kSmallBlock;
    return FileRead;
}

int32_t MRXPrinterMemory::BlockRead(uint32_t start, int32_t count, bool progress, QByteArray& target)
{
    target.clear();
    if (count <= 0)
        return FileRead;
    if (!m_connection || m_blockSize <= 0)
        return NotWritten;
    const int32_t chunk = qMin(count, m_blockSize);
    for (int64_t done = 0; done < count; done += chunk) {
        if (progress) {
            QCoreApplication::processEvents();
            bool cancel = false;
            emit UploadProgress(int32_t(done), count, false, cancel);
            if (cancel)
                return Cancelled;
        }
        if (!Write(ReadCommand(uint32_t(start + done), uint16_t(chunk), kRead)))
            return NotWritten;
        QByteArray reply;
        int32_t got = 0;
        m_connection->ReadBytes(reply, chunk, got);
        if (got < chunk)
            return ReplyShort;
        target.append(reply.left(chunk));
    }
    if (progress) {
        bool cancel = false;
        emit UploadProgress(0, 0, true, cancel);
    }
    return FileRead;
}

bool MRXPrinterMemory::Read(uint32_t address, int32_t count, QByteArray& bytes)
{
    return BlockRead(address, count, false, bytes) == FileRead;
}

std::unique_ptr<clsStoredFilesByt> MRXPrinterMemory::GetPrinterDirectory(QString& strNothingMessage)
{
    if (AccessCheck() != FileRead) {
        strNothingMessage = PrinterDirectoryListing::kUnreadable;
        return nullptr;
    }
    return PrinterDirectoryListing::List(*this, strNothingMessage);
}

int32_t MRXPrinterMemory::GetFile(clsSingleStoredFileByt& objFile)
{
    QByteArray recordBytes;
    objFile.GetTempBytes(recordBytes);
    const std::optional<PrinterDirectory::Record> record = PrinterDirectory::RecordFromBytes(recordBytes);
    // Only a file of the tables' memory, listed by this object, can be read.
    if (!record || !record->Sound() || !m_connection)
        return ReplyShort;
    // A read cancelled before may have left its reply behind.
    m_connection->PortCleanup(true);
    const int32_t length = record->Length();
    QByteArray read;
    // The three bytes after the file complete the last word of its checksum.
    if (const int32_t result = BlockRead(uint32_t(record->start), length + 4, true, read); result != FileRead)
        return result;
    objFile.SetData(read.left(length));
    return PrinterDirectory::ChecksumMatches(read, length, record->checksum) ? FileRead : ChecksumFailed;
}

int32_t MRXPrinterMemory::ReadMemoryDirect(QByteArray& bytTarget, const QByteArray& bytAddress, int32_t lngSize,
                                           bool bolUseEvents)
{
    if (const int32_t checked = AccessCheck(); checked != FileRead)
        return checked;
    if (bytAddress.size() != 4 || lngSize < 0)
        return ReplyShort;
    QByteArray read;
    const int32_t result = BlockRead(qFromBigEndian<uint32_t>(bytAddress.constData()), lngSize, bolUseEvents, read);
    if (result == FileRead)
        bytTarget = read.left(lngSize);
    return result;
}
