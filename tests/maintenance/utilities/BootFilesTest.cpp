// The boot loaders' image files: the checks that refuse a file, and the
// bootware part of an MRXM3 firmware file.

#include "maintenance/utilities/BootFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class BootFilesTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& data)
    {
        QFile file(folder.filePath(QStringLiteral("image%1.bin").arg(++count)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    }
    QTemporaryDir folder;
    int count = 0;
};

QByteArray Padded(const QByteArray& head, qsizetype size) { return head + QByteArray(size - head.size(), 'x'); }

const QString kRamNotFound =
    QStringLiteral("The file specified for the RAM Loader was not found. Please select another file.");
const QString kRamTooLarge = QStringLiteral(
    "The RAM Loader file you selected is too large. The maximum size is 14k. Please select another file.");
const QString kRamEmpty =
    QStringLiteral("The RAM Loader file you selected contains no data. Please select another file.");
const QString kNotRam =
    QStringLiteral("The file you selected as the RAM Loader is not a RAM Loader. Please select a RAM Loader.");

} // namespace

TEST_F(BootFilesTest, ARamLoaderIsCheckedForItsSizeItsDataAndItsFileType)
{
    const struct {
        QByteArray data;
        QString failure;
    } cases[] = {
        {Padded("tagFILETYPE=RAMBOOT;", 14336), QString()},
        {Padded("tagFILETYPE=RAMBOOT;", 14337), kRamTooLarge},
        {QByteArray(), kRamEmpty},
        {"header tagFILETYPE:RAMBOOT; anywhere", QString()},
        {"tagFILETYPE=RAMBOOT", kNotRam},
        {"tagfiletype=RAMBOOT;", kNotRam},
        {"tagFILETYPE=APP; tagFILETYPE=RAMBOOT;", kNotRam},
    };
    for (const auto& c : cases) {
        const BootFiles::Image image = BootFiles::ReadRamLoader(Write(c.data));
        EXPECT_EQ(image.failure, c.failure) << c.data.left(40).constData();
        EXPECT_EQ(image.data, c.failure.isEmpty() ? c.data : QByteArray()) << c.data.left(40).constData();
    }
    EXPECT_EQ(BootFiles::ReadRamLoader(folder.filePath(QStringLiteral("none.bin"))).failure, kRamNotFound);
    EXPECT_EQ(BootFiles::ReadRamLoader(folder.path()).failure, kRamNotFound) << "a folder is no file";
}

TEST_F(BootFilesTest, FirmwareFilesAreCheckedForTheirKind)
{
    EXPECT_TRUE(BootFiles::ReadFirmware(Write(Padded("tagFILETYPE=APP;", 20000))).failure.isEmpty());
    EXPECT_EQ(BootFiles::ReadFirmware(Write("tagFILETYPE=RAMBOOT;")).failure,
              QStringLiteral("The file you selected as the printer firmware is not a firmware file. Please select a "
                             "firmware file."));
    EXPECT_EQ(BootFiles::ReadFirmware(Write({})).failure,
              QStringLiteral("The firmware file you selected contains no data. Please select another file."));

    const struct {
        QByteArray data;
        QString failure;
    } mrxm[] = {
        {"$FRM$:10000000\r\n", QString()},
        {QByteArray(), QStringLiteral("The MRXM3 firmware file you selected contains no data. Please select another "
                                      "file.")},
        {"$frm$:1000", QStringLiteral("The file you as the MRXM3 firmware file does not contain the correct header. "
                                      "Please select a valid firmware file.")},
        {"$FRM$1000", QStringLiteral("The file you selected as the MRXM3 firmware file is in the wrong format. Please "
                                     "select a valid firmware file.")},
    };
    for (const auto& c : mrxm)
        EXPECT_EQ(BootFiles::ReadMRXMFirmware(Write(c.data)).failure, c.failure) << c.data.constData();
}

TEST_F(BootFilesTest, TheBootwareRunsFromTheFirstColonAndLosesOnlyAFinalLineFeed)
{
    const struct {
        QByteArray file;
        QByteArray bootware;
    } cases[] = {
        {"$FRM$:10000000AB\r\n", ":10000000AB\r"},
        {"$FRM$:10000000AB", ":10000000AB"},
        {"$FRM$ head\r\n:01\r\n:02\n", ":01\r\n:02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BootFiles::MRXMBootware(c.file), c.bootware) << c.file.constData();
}
