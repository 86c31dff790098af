#pragma once
// Reads a kiosk printer's memory over the open connection: the access check
// that sets the block size, block reads with progress that a listener can
// cancel, the printer's file directory, the download of a listed file and the
// read of any memory range.

#include "printer/PrinterDirectoryListing.h"
#include "printer/clsMRXPrinterFileInterface.h"

#include <QByteArray>

#include <cstdint>

class MRXPrinterMemory final : public clsMRXPrinterFileInterface, private PrinterMemorySource {
    Q_OBJECT
public:
    // Results of the reads, besides FileRead and ChecksumFailed.
    enum ReadResult : int32_t { NotWritten = 1, ReplyShort = 2, Cancelled = 3 };
    static constexpr int32_t kLargeBlock = 768;
    static constexpr int32_t kSmallBlock = 128;

    explicit MRXPrinterMemory(QObject* parent = nullptr) : clsMRXPrinterFileInterface(parent) {}

    void setCommuncationsObject(clsCommuncation* connection) override { m_connection = connection; }
    clsCommuncation* CommuncationsObject() const { return m_connection; }
    std::unique_ptr<clsStoredFilesByt> GetPrinterDirectory(QString& strNothingMessage) override;
    int32_t GetFile(clsSingleStoredFileByt& objFile) override;
    // lngSize bytes from the big-endian address of bytAddress into bytTarget
    // (emptied for 0), with progress events when asked.
    [[nodiscard]] int32_t ReadMemoryDirect(QByteArray& bytTarget, const QByteArray& bytAddress, int32_t lngSize,
                                           bool bolUseEvents);

    // The four big-endian bytes of an address, as ReadMemoryDirect takes it.
    static QByteArray AddressBytes(uint32_t address);
    // The memory-read command: count bytes at the address, operation 03 reads, 04 folds into the node CRC.
    static QByteArray ReadCommand(uint32_t address, uint16_t count, uint8_t operation);
    static constexpr uint8_t kRead = 0x03;
    static constexpr uint8_t kFoldIntoCrc = 0x04;

    int32_t BlockSize() const { return m_blockSize; }

private:
    // Whether the printer answers memory reads, and in which block size.
    int32_t AccessCheck();
    // count bytes from start in chunks of the block size; the last chunk's
    // bytes past the count are read and kept too.
    int32_t BlockRead(uint32_t start, int32_t count, bool progress, QByteArray& target);
    bool Read(uint32_t address, int32_t count, QByteArray& bytes) override;
    bool Write(const QByteArray& command);

    clsCommuncation* m_connection = nullptr;
    int32_t m_blockSize = 0;
};
