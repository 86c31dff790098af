#pragma once
// Lists the files a kiosk printer holds (fonts, logotypes, the firmware and
// the entries of its own file system) from what reads of its memory give.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class clsStoredFilesByt;

// Reads of printer memory: true when count bytes from the address arrived
// (a read may deliver more, never less).
class PrinterMemorySource {
public:
    virtual ~PrinterMemorySource() = default;
    [[nodiscard]] virtual bool Read(uint32_t address, int32_t count, QByteArray& bytes) = 0;
};

namespace PrinterDirectoryListing {

inline const QString kUnreadable = QStringLiteral("(Printer directory could not be read)");
inline const QString kNoFiles = QStringLiteral("(Printer has no files)");
// The collection key of the listed files.
inline const QString kCollectionKey = QStringLiteral("lfs");

// One record per file; null, with the reason in message, when a directory
// table, a file header or an entry that points outside the tables' memory
// makes the directory unreadable, or when the printer holds no file.
std::unique_ptr<clsStoredFilesByt> List(PrinterMemorySource& memory, QString& message);

} // namespace PrinterDirectoryListing
