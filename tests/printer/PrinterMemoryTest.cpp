// The printer file interface against a printer that holds a memory image: the
// directory of fonts, logotypes, firmware and file-system entries, downloads
// with their checksum, reads in the block size the printer allows, and images
// whose tables or file system are damaged.

#include "printer/MemoryPrinterFixture.h"

#include "app/Startup.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsStoredFilesByt.h"
#include "printer/KioskFileUpload.h"
#include "printer/KioskUploadList.h"
#include "printer/KioskUploadProcedure.h"
#include "printer/KioskWorkAccount.h"
#include "printer/MRXPrinterMemory.h"
#include "printer/XmlStatusReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using memorytest::EmptyEntries;
using memorytest::FileSystemEntry;
using memorytest::MemoryImagePrinter;
using memorytest::PutStandardImage;
using memorytest::StandardFileSystem;
using memorytest::TableEntry;
using memorytest::TableFile;

namespace {

struct Listed {
    QString name;
    QString type;
    int32_t size;
    bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Listed& listed)
{
    return out << listed.name.toStdString() << "/" << listed.type.toStdString() << "/" << listed.size;
}

} // namespace

class PrinterMemoryTest : public MemoryPrinterFixture, public KioskUploadDisplay {
protected:
    void SetUp() override
    {
        MemoryPrinterFixture::SetUp();
        if (IsSkipped())
            return;
        memory.setCommuncationsObject(connection.get());
    }

    static QList<Listed> Listing(const clsStoredFilesByt& directory)
    {
        QList<Listed> listed;
        for (const auto& file : directory.NewEnum())
            listed.append({file->Name(), file->FileType(), file->GeneralLongValue()});
        return listed;
    }

    std::shared_ptr<clsSingleStoredFileByt> Named(const clsStoredFilesByt& directory, const QString& name)
    {
        for (const auto& file : directory.NewEnum())
            if (file->Name() == name)
                return file;
        return nullptr;
    }

    void TransferStarted(qint64) override {}
    void TransferProgress(qint64, int32_t) override {}
    void MonitorStarted(const QString&) override {}
    void MonitorState(const QString&) override {}
    void TransferEnded() override {}

    MRXPrinterMemory memory;
};

TEST_F(PrinterMemoryTest, TheDirectoryListsFontsLogotypesFirmwareAndFileSystemEntries)
{
    PutStandardImage(printer);
    QString message = QStringLiteral("untouched");
    const auto directory = memory.GetPrinterDirectory(message);
    ASSERT_NE(directory, nullptr) << message.toStdString();
    EXPECT_EQ(message, QStringLiteral("untouched"));
    EXPECT_EQ(Listing(*directory), (QList<Listed>{{"Alpha", "HVF", 100},
                                                  {"Logo", "HVL", 40},
                                                  {"Beta", "HVF", 57},
                                                  {"Bad", "HVL", 20},
                                                  {"R3.30", "BIN", 0},
                                                  {"", "HWT", 4},
                                                  {"", "PRM", 21},
                                                  {"", "HVL", 3}}));
    const auto entries = directory->NewEnum();
    EXPECT_EQ(entries[5]->OriginalFileName(), QStringLiteral("tags") + QChar(0));
    EXPECT_EQ(entries[5]->GeneralByteArrayAsString(), QStringLiteral("A"));
    EXPECT_EQ(entries[5]->Description(), QString(QChar(2)));
    EXPECT_EQ(entries[5]->GetData(), QByteArray("ab;c"));
    EXPECT_EQ(entries[7]->GetData(), QByteArray("xyz"))
        << "the entry after an odd one starts at the signature's parity";

    QStringList texts;
    for (const auto& entry : KioskUploadList::PrinterDirectoryEntries(*directory))
        texts.append(entry.text);
    EXPECT_EQ(texts,
              (QStringList{"Alpha (100 bytes)", "Beta (57 bytes)", "Logo (40 bytes)", "Bad (20 bytes)", " (3 bytes)",
                           "R3.30 (size unknown)", "Hardware Tags (4 bytes)", "Parameters (21 bytes)"}));
}

TEST_F(PrinterMemoryTest, APrinterWithoutFilesAndOneThatDoesNotAnswerSaySo)
{
    printer.answers[MemoryImagePrinter::Version] = QByteArray::fromHex("0200");
    printer.answersEverywhere = false;
    printer.Put(0, QByteArray(0x10, '\0'));
    printer.Put(0x03FF80, EmptyEntries(8));
    printer.Put(0x05FF00, EmptyEntries(16));
    QString message;
    EXPECT_EQ(memory.GetPrinterDirectory(message), nullptr);
    EXPECT_EQ(message, QStringLiteral("(Printer has no files)"));

    printer.answers.remove(MemoryImagePrinter::Version);
    EXPECT_EQ(memory.GetPrinterDirectory(message), nullptr);
    EXPECT_EQ(message, QStringLiteral("(Printer directory could not be read)"));
}

TEST_F(PrinterMemoryTest, ADownloadedFileEqualsTheImageAndAWrongChecksumSavesNothing)
{
    const memorytest::StandardImage image = PutStandardImage(printer);
    QString message;
    const auto directory = memory.GetPrinterDirectory(message);
    ASSERT_NE(directory, nullptr);
    XmlStatusReader reader;
    KioskWorkAccount account(*connection, KioskWorkAccount::Owner::Window);
    KioskFileUpload upload(*connection, *this, [] { return 4; });
    KioskUploadProcedure procedure(*connection, account, upload, reader,
                                   {[] { return 4; }, [] { return QStringLiteral("Model K80"); }});
    const struct {
        QString name;
        QByteArray bytes;
    } good[] = {
        {"Alpha", image.alpha},
        {"Beta", image.beta},
        {"R3.30", image.firmware.left(0x1FFFE)},
    };
    for (const auto& g : good) {
        SCOPED_TRACE(g.name.toStdString());
        const QString path = folder.filePath(g.name + QStringLiteral(".bin"));
        files.Choose(path);
        procedure.Download(memory, *Named(*directory, g.name), *Globals()->objSettings);
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll() == g.bytes);
    }
    EXPECT_TRUE(asked.isEmpty());

    const qsizetype dialogs = files.asked.size();
    procedure.Download(memory, *Named(*directory, QStringLiteral("Bad")), *Globals()->objSettings);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("The checksum failed on the downloaded file. Download aborted."));
    EXPECT_EQ(files.asked.size(), dialogs) << "nothing offered for saving";
    EXPECT_FALSE(Named(*directory, QStringLiteral("Bad"))->HasData());
}

TEST_F(PrinterMemoryTest, ReadsGoInTheBlockSizeTheVersionAllowsAndStopWhenCancelled)
{
    printer.Put(0, TableFile(0, 0, {}, 0x400, 9));
    const struct {
        const char* version;
        QList<int> counts;
    } cases[] = {
        {"0200", {300}},
        {"03ff", {300}},
        {"0350", {128, 128, 128}},
        {"0351", {300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        printer.answers[MemoryImagePrinter::Version] = QByteArray::fromHex(c.version);
        printer.memoryCommands.clear();
        QByteArray target;
        ASSERT_EQ(memory.ReadMemoryDirect(target, MemoryImagePrinter::BigEndian(0x10, 4), 300, false), 0);
        EXPECT_TRUE(target == TableFile(0, 0, {}, 0x400, 9).mid(0x10, 300));
        QList<int> counts;
        for (const QByteArray& command : printer.memoryCommands.mid(1))
            counts.append(uint8_t(command[7]) * 256 + uint8_t(command[8]));
        EXPECT_EQ(counts, c.counts);
    }

    QByteArray target("stale");
    EXPECT_EQ(memory.ReadMemoryDirect(target, MemoryImagePrinter::BigEndian(0, 4), 0, true), 0);
    EXPECT_TRUE(target.isEmpty());

    printer.memoryCommands.clear();
    QObject::connect(&memory, &clsMRXPrinterFileInterface::UploadProgress,
                     [](int32_t, int32_t, bool, bool& cancel) { cancel = true; });
    EXPECT_EQ(memory.ReadMemoryDirect(target, MemoryImagePrinter::BigEndian(0, 4), 300, true),
              MRXPrinterMemory::Cancelled);
    EXPECT_EQ(printer.memoryCommands.size(), 1) << "the access check only";
}

TEST_F(PrinterMemoryTest, DamagedTablesAndFileSystemsEndTheListing)
{
    const QByteArray tooLong = QByteArray("FIS\x01", 4) + FileSystemEntry(2, 0, "first", "\x02", "ok") + '\0' +
                               FileSystemEntry(3, 0, "cut", "\xff\xff\xff\x7f", "past the window") +
                               FileSystemEntry(4, 0, "after", "\x01", "x") + '\x3f';
    const QByteArray unnamed = QByteArray("FIS\x01", 4) + FileSystemEntry(2, 0, "first", "\x02", "ok") + '\0' + '\x07' +
                               '\0' + QByteArray(600, 'n');
    const struct {
        const char* what;
        QByteArray fontEntry;
        QByteArray fileSystem;
        QString message;
        int fileSystemFiles;
    } cases[] = {
        {"a file outside the image", TableEntry(0x070000, 0x070100, 0), StandardFileSystem(),
         "(Printer directory could not be read)", 0},
        {"an end before the start", TableEntry(0x020000, 0x01FF00, 0), StandardFileSystem(),
         "(Printer directory could not be read)", 0},
        {"an entry past the window", EmptyEntries(1), tooLong, {}, 1},
        {"a name past the window", EmptyEntries(1), unnamed, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        printer = {};
        PutStandardImage(printer, c.fileSystem);
        QByteArray fonts = EmptyEntries(7) + c.fontEntry;
        printer.Put(0x03FF80, fonts);
        QString message;
        const auto directory = memory.GetPrinterDirectory(message);
        EXPECT_EQ(message, c.message);
        if (!directory)
            continue;
        int fromFileSystem = 0;
        for (const auto& file : directory->NewEnum())
            fromFileSystem += file->Description().isEmpty() ? 0 : 1;
        EXPECT_EQ(fromFileSystem, c.fileSystemFiles);
    }
}
