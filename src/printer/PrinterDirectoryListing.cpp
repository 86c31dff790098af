#include "printer/PrinterDirectoryListing.h"

#include "core/GeneralUtilities.h"
#include "documents/clsStoredFilesByt.h"
#include "platform/CodePage1252.h"
#include "printer/FileSystemArea.h"
#include "printer/PrinterDirectory.h"

#include <QList>

#include <functional>

#include <optional>

namespace PrinterDirectoryListing {

namespace {

using PrinterDirectory::Record;

constexpr int32_t kFirmwareTag = 1;

struct Listed {
    Record record;
    QString name;
    QString type;
};

// The used records of a table with their header names; none when the table,
// an entry or a header cannot be read.
std::optional<QList<std::optional<Listed>>> ReadTable(PrinterMemorySource& memory, uint32_t table, int32_t entries,
                                                      int32_t headerSize, int32_t nameOffset, const QString& type)
{
    QByteArray bytes;
    if (!memory.Read(table, entries * PrinterDirectory::kEntrySize, bytes))
        return std::nullopt;
    QList<std::optional<Listed>> listed;
    for (const Record& record : PrinterDirectory::ParseTable(bytes, entries)) {
        if (!record.used) {
            listed.append(std::nullopt);
            continue;
        }
        QByteArray header;
        if (!record.Sound() || !memory.Read(uint32_t(record.start), headerSize, header))
            return std::nullopt;
        listed.append(Listed{record, PrinterDirectory::HeaderName(header, nameOffset, headerSize - nameOffset), type});
    }
    if (listed.size() != entries)
        return std::nullopt;
    return listed;
}

void Add(clsStoredFilesByt& files, const std::function<void(clsSingleStoredFileByt&)>& fill)
{
    QString collection = kCollectionKey;
    QString key;
    files.CreateStoredFile(collection, key);
    fill(*files.WorkingObject());
    files.FileComplete();
}

void AddTableFile(clsStoredFilesByt& files, const Listed& listed)
{
    Add(files, [&](clsSingleStoredFileByt& file) {
        file.SetName(listed.name);
        file.SetFileType(listed.type);
        file.SetGeneralLongValue(listed.record.Length());
        file.SetTempBytes(PrinterDirectory::RecordBytes(listed.record));
    });
}

void AddFirmware(PrinterMemorySource& memory, clsStoredFilesByt& files)
{
    QByteArray block;
    if (!memory.Read(PrinterDirectory::kParameterBlock, PrinterDirectory::kParameterBlockSize, block))
        return;
    const QString text = platform::FromCp1252(block.left(PrinterDirectory::kParameterBlockSize));
    Add(files, [&](clsSingleStoredFileByt& file) {
        file.SetName(mdlGeneral::strGetTagData(text, kFirmwareTag).value_or(QString()));
        file.SetFileType(QStringLiteral("BIN"));
        Record firmware;
        firmware.end = PrinterDirectory::kFirmwareEnd;
        firmware.checksum = PrinterDirectory::kNoChecksum;
        file.SetTempBytes(PrinterDirectory::RecordBytes(firmware));
    });
}

// The address of the file system's signature; none when the search finds none or a read fails.
std::optional<uint32_t> FindSignature(PrinterMemorySource& memory)
{
    for (uint32_t block = FileSystemArea::kAreaStart; block < FileSystemArea::kSearchEnd;
         block += FileSystemArea::kBlockSize) {
        QByteArray bytes;
        if (!memory.Read(block, FileSystemArea::kBlockSize, bytes))
            return std::nullopt;
        if (const int32_t at = FileSystemArea::SignatureIn(bytes); at >= 0)
            return block + uint32_t(at);
    }
    return std::nullopt;
}

void AddFileSystem(PrinterMemorySource& memory, clsStoredFilesByt& files)
{
    const std::optional<uint32_t> signature = FindSignature(memory);
    QByteArray window;
    if (!signature || !memory.Read(*signature, FileSystemArea::kWindowSize, window))
        return;
    for (const FileSystemArea::Entry& entry : FileSystemArea::Entries(window.left(FileSystemArea::kWindowSize)))
        Add(files, [&](clsSingleStoredFileByt& file) {
            file.SetFileType(FileSystemArea::FileType(entry.typeByte));
            file.SetGeneralLongValue(int32_t(entry.data.size()));
            file.SetDescription(platform::FromCp1252(QByteArray(1, char(entry.typeByte))));
            file.SetGeneralByteArrayAsString(platform::FromCp1252(QByteArray(1, char(entry.attribute))));
            file.SetOriginalFileName(platform::FromCp1252(entry.name));
            file.SetData(entry.data);
        });
}

} // namespace

std::unique_ptr<clsStoredFilesByt> List(PrinterMemorySource& memory, QString& message)
{
    const auto fonts = ReadTable(memory, PrinterDirectory::kFontTable, PrinterDirectory::kFontEntries,
                                 PrinterDirectory::kFontHeaderSize, 5, QStringLiteral("HVF"));
    const auto logotypes = fonts
                               ? ReadTable(memory, PrinterDirectory::kLogotypeTable, PrinterDirectory::kLogotypeEntries,
                                           PrinterDirectory::kLogotypeHeaderSize, 3, QStringLiteral("HVL"))
                               : std::nullopt;
    if (!fonts || !logotypes) {
        message = kUnreadable;
        return nullptr;
    }
    auto files = std::make_unique<clsStoredFilesByt>();
    for (int32_t i = 0; i < PrinterDirectory::kLogotypeEntries; ++i) {
        if (i < PrinterDirectory::kFontEntries && (*fonts)[i])
            AddTableFile(*files, *(*fonts)[i]);
        if ((*logotypes)[i])
            AddTableFile(*files, *(*logotypes)[i]);
    }
    AddFirmware(memory, *files);
    AddFileSystem(memory, *files);
    if (files->TotalCount() == 0) {
        message = kNoFiles;
        return nullptr;
    }
    return files;
}

} // namespace PrinterDirectoryListing
