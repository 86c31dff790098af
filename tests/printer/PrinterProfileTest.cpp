#include "printer/clsPrinter.h"

#include "PrinterDescriptionWriter.h"
#include "QuorvelPrinters.h"

#include "core/AppFolders.h"
#include "core/RaisedError.h"
#include "documents/clsSingleStoredFileByt.h"
#include "printer/GenericPrinterProfile.h"
#include "printer/PrinterDescriptionFile.h"
#include "printer/colCommands.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace qpd = PrinterDescriptionFile;

QString SlipWidth(const std::shared_ptr<clsSingleStoredFileByt>& slip)
{
    return slip ? slip->GeneralByteArrayAsString() : QStringLiteral("(none)");
}

TEST(PrinterProfileTest, ANewProfileHoldsNothing)
{
    clsPrinter printer;
    EXPECT_EQ(printer.LoadState(), clsPrinter::NothingLoaded);
    EXPECT_EQ(printer.CommandCollection(), nullptr);
    EXPECT_EQ(printer.GetImageHeader(), QByteArray(40, '\0'));
    EXPECT_TRUE(printer.GetImageData().isEmpty());
    for (int32_t type : {0, 1, 2, 4})
        EXPECT_EQ(printer.TestByIntendedWidth(QString(), type), nullptr) << type;
    EXPECT_THROW(printer.PrinterGUID(), RaisedError) << "no profile is loaded";
}

TEST(PrinterProfileTest, SlipsAreFoundByTypeAndWidth)
{
    clsPrinter printer;
    printer.AddTest("eighty", QStringLiteral("Self 80"), QStringLiteral("80"), clsPrinter::SelfTestSlip, 0);
    printer.AddTest("sixty", QStringLiteral("Self 60"), QStringLiteral("60"), clsPrinter::SelfTestSlip, 0);
    printer.AddTest("grey", QStringLiteral("Grey 80"), QStringLiteral("80"), clsPrinter::GreyTestSlip, 1);

    const auto sixty = printer.TestByIntendedWidth(QStringLiteral("60"), clsPrinter::SelfTestSlip);
    ASSERT_NE(sixty, nullptr);
    EXPECT_EQ(sixty->Name(), "Self 60");
    EXPECT_EQ(sixty->GetData(), "sixty");
    EXPECT_EQ(SlipWidth(printer.TestByIntendedWidth(QString(), clsPrinter::SelfTestSlip)), "80");
    EXPECT_EQ(printer.TestByIntendedWidth(QStringLiteral("58"), clsPrinter::SelfTestSlip), nullptr);
    EXPECT_EQ(printer.TestByIntendedWidth(QString(), clsPrinter::GraphicTestSlip), nullptr);

    const auto grey = printer.TestByIntendedWidth(QStringLiteral("80"), clsPrinter::GreyTestSlip);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->CompressionFormat(), 1);
    EXPECT_EQ(grey->GetData(), "grey") << "the data is stored in the form it was given";

    printer.PurgeTests();
    EXPECT_EQ(printer.TestByIntendedWidth(QString(), clsPrinter::SelfTestSlip), nullptr);
}

TEST(PrinterProfileTest, FurtherSlipKindsHaveTheirOwnKeysAndKeylessTypesTakeTheLastOne)
{
    clsPrinter printer;
    EXPECT_THROW(printer.AddTest("x", QStringLiteral("x"), QString(), 3, 0), RaisedError)
        << "no collection key was ever selected";
    printer.AddTest("four", QStringLiteral("Kind 4"), QStringLiteral("80"), 4, 0);
    EXPECT_EQ(printer.TestByIntendedWidth(QStringLiteral("80"), clsPrinter::SelfTestSlip), nullptr);
    printer.AddTest("self", QStringLiteral("Self"), QStringLiteral("80"), clsPrinter::SelfTestSlip, 0);
    printer.AddTest("three", QStringLiteral("Kind 3"), QStringLiteral("60"), 3, 0);
    EXPECT_EQ(SlipWidth(printer.TestByIntendedWidth(QStringLiteral("80"), 4)), "80");
    EXPECT_EQ(SlipWidth(printer.TestByIntendedWidth(QStringLiteral("60"), clsPrinter::SelfTestSlip)), "60")
        << "slip type 3 went under the self-test key selected last";
}

TEST(PrinterProfileTest, RateAndWidthIndexesOutsideTheListGiveEmptyTexts)
{
    clsPrinter printer;
    printer.SetAvailableCOMRates({QStringLiteral("9600")});
    printer.SetWidthOptionsInMM({QStringLiteral("80"), QStringLiteral("60")});
    EXPECT_EQ(printer.AvailableCOMRates(0), "9600");
    EXPECT_EQ(printer.WidthOptionsInMM(1), "60");
    for (int32_t index : {-1, 2, 1000}) {
        EXPECT_EQ(printer.AvailableCOMRates(index), "") << index;
        EXPECT_EQ(printer.WidthOptionsInMM(index), "") << index;
    }
}

TEST(PrinterProfileTest, PictureHeaderIsAlwaysFortyBytes)
{
    clsPrinter printer;
    printer.SetImageHeader(QByteArray(50, '\x01'));
    EXPECT_EQ(printer.GetImageHeader(), QByteArray(40, '\x01'));
    printer.SetImageHeader("BM");
    EXPECT_EQ(printer.GetImageHeader(), QByteArray("BM") + QByteArray(38, '\0'));
}

TEST(PrinterProfileTest, GenericProfileIsExactlyTheBuiltInOne)
{
    clsPrinter printer;
    printer.CreateDefaultPrinter();
    EXPECT_EQ(printer.LoadState(), clsPrinter::GenericProfile);
    EXPECT_EQ(printer.PrinterGUID(), "00000000000000000000000000000000");
    EXPECT_EQ(printer.PrinterName(), "Generic Communication Device");
    EXPECT_TRUE(printer.Filename().isEmpty());
    EXPECT_TRUE(printer.CanUseCOM() && printer.CanUseDriver() && printer.CanUseLPT() && printer.CanUseUSB());
    EXPECT_FALSE(printer.CanSelfTest() || printer.CanGraphicTest() || printer.CanGreyTest());
    EXPECT_FALSE(printer.CanSetParameters());
    EXPECT_EQ(printer.LegacyInterfaceEnum(), 0);
    EXPECT_EQ(printer.LegacyInterfaceFlags(), 0);
    EXPECT_EQ(printer.AllWidthOptionsInMM(), QStringList{QString()});
    EXPECT_EQ(printer.AllAvailableCOMRates(),
              QStringLiteral("110,300,1200,2400,4800,9600,19200,38400,57600,115200,230400,460800,921600").split(u','));
    EXPECT_EQ(printer.AvailableCOMRates(12), "921600");
    EXPECT_EQ(printer.Commands(), GenericPrinterProfile::Commands());

    const std::shared_ptr<colCommands> commands = printer.CommandCollection();
    ASSERT_NE(commands, nullptr);
    const QStringList names = {
        "Insert Comment",       "Loop Offset",           "Pause",           "Poll Printer",
        "Prompt for power off", "Prompt User",           "Purge Buffer",    "Send Greater Than Symbol",
        "Send Hex Sequence",    "Send Less Than Symbol", "Send Loop Value", "Send String of Characters"};
    ASSERT_EQ(commands->Count(), names.size());
    for (int32_t i = 0; i < commands->Count(); ++i) {
        EXPECT_EQ(commands->Item(i + 1)->DisplayName, names[i]);
        EXPECT_EQ(commands->Item(i + 1)->Category, "Editor Commands");
        EXPECT_EQ(commands->Item(names[i]), commands->Item(i + 1)) << "keyed by display name";
    }
    EXPECT_EQ(commands->Item(QStringLiteral("Send Hex Sequence"))->Command, QStringLiteral("<SEQ n1\u2026nx>"));

    for (int32_t type : {0, 1, 2})
        EXPECT_EQ(printer.TestByIntendedWidth(QString(), type), nullptr) << "the generic profile has no slips";
    EXPECT_EQ(printer.LoadPrinter(QString(), clsPrinter::LoadFull), qpd::DescriptionLoaded);
    EXPECT_EQ(printer.LoadState(), clsPrinter::GenericProfile) << "an empty name reads nothing";
}

class PrinterLoadTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static PrinterDescriptionRecord SlipRecord()
    {
        PrinterDescriptionRecord r = QuorvelPrinterDescriptions().first().Record;
        r.SelfTestSlips = {{QStringLiteral("80"), QStringLiteral("Self 80"), "self80"},
                           {QStringLiteral("60"), QStringLiteral("Self 60"), "self60"},
                           {QStringLiteral("58"), QStringLiteral("Self 58"), "self58"}};
        r.SelfTestSlipCount = 2;
        r.GraphicTestSlips = {{QStringLiteral("80"), QStringLiteral("Graphic"), "graphic"}};
        r.GraphicTestSlipCount = 1;
        r.GreyTestSlips = {{QStringLiteral("80"), QStringLiteral("Grey"), "grey"}};
        r.GreyTestSlipCount = 0;
        r.TestSlipsAreCompressed = true;
        r.LegacyInterfaceFlags = 0x428;
        r.LegacyInterfaceEnum = 11;
        r.PictureData = "picture";
        return r;
    }

    QTemporaryDir temp;
    QDir folder{temp.path()};
};

TEST_F(PrinterLoadTest, FullLoadTakesEveryFieldAndTheCountedSlips)
{
    const PrinterDescriptionRecord r = SlipRecord();
    const QString path = Write(QStringLiteral("k80.qpd"), WritePrinterDescription(r));

    clsPrinter printer;
    ASSERT_EQ(printer.LoadPrinter(path, clsPrinter::LoadFull), qpd::DescriptionLoaded);
    EXPECT_EQ(printer.LoadState(), clsPrinter::FullyLoaded);
    EXPECT_EQ(printer.Filename(), path);
    EXPECT_EQ(printer.PrinterGUID(), r.PrinterGUID);
    EXPECT_EQ(printer.PrinterName(), r.PrinterName);
    EXPECT_EQ(printer.USBProductID(), r.USBProductID);
    EXPECT_EQ(printer.LegacyInterfaceFlags(), 0x428);
    EXPECT_EQ(printer.LegacyInterfaceEnum(), 11);
    EXPECT_EQ(printer.AllWidthOptionsInMM(), r.WidthOptionsInMM);
    EXPECT_EQ(printer.AllAvailableCOMRates(), r.AvailableCOMRates);
    EXPECT_EQ(printer.GetImageData(), "picture");
    ASSERT_NE(printer.CommandCollection(), nullptr);
    EXPECT_EQ(printer.CommandCollection()->Count(), 7) << "the [VERSION] line and the one after it are skipped";

    const auto self60 = printer.TestByIntendedWidth(QStringLiteral("60"), clsPrinter::SelfTestSlip);
    ASSERT_NE(self60, nullptr);
    EXPECT_EQ(self60->GetData(), "self60");
    EXPECT_EQ(self60->CompressionFormat(), 0) << "self-test slips are always plain";
    EXPECT_EQ(printer.TestByIntendedWidth(QStringLiteral("58"), clsPrinter::SelfTestSlip), nullptr)
        << "only the counted slips are loaded";
    const auto graphic = printer.TestByIntendedWidth(QStringLiteral("80"), clsPrinter::GraphicTestSlip);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->CompressionFormat(), 1);
    EXPECT_EQ(printer.TestByIntendedWidth(QString(), clsPrinter::GreyTestSlip), nullptr);

    ASSERT_EQ(printer.LoadPrinter(path, clsPrinter::LoadFull), qpd::DescriptionLoaded);
    const auto self80 = printer.TestByIntendedWidth(QString(), clsPrinter::SelfTestSlip);
    ASSERT_NE(self80, nullptr);
    EXPECT_EQ(self80->GetData(), "self80") << "a second load replaces the slips instead of adding to them";
}

TEST_F(PrinterLoadTest, DescriptionOnlyLoadLeavesTheFullLoadFieldsAlone)
{
    PrinterDescriptionRecord r = SlipRecord();
    const QString path = Write(QStringLiteral("k80.qpd"), WritePrinterDescription(r));

    clsPrinter printer;
    printer.SetWidthOptionsInMM({QStringLiteral("12")});
    ASSERT_EQ(printer.LoadPrinter(path, clsPrinter::LoadDescriptionOnly), qpd::DescriptionLoaded);
    EXPECT_EQ(printer.LoadState(), clsPrinter::DescriptionOnly);
    EXPECT_EQ(printer.PrinterName(), r.PrinterName);
    EXPECT_EQ(printer.DetectReply(), r.DetectReply);
    EXPECT_EQ(printer.USBVendorID(), r.USBVendorID);
    EXPECT_EQ(printer.LegacyInterfaceFlags(), 0);
    EXPECT_EQ(printer.AllWidthOptionsInMM(), QStringList{QStringLiteral("12")});
    EXPECT_EQ(printer.CommandCollection(), nullptr);
    EXPECT_EQ(printer.TestByIntendedWidth(QString(), clsPrinter::SelfTestSlip), nullptr);
}

TEST_F(PrinterLoadTest, RejectedFilesLeaveTheProfileUnloaded)
{
    const QByteArray good = WritePrinterDescription(SlipRecord());
    QByteArray newer = good;
    newer[3] = 4;
    struct Case {
        const char* name;
        QByteArray bytes;
        int32_t result;
        bool filenameSet;
    };
    const Case cases[] = {
        {"lower.qpd", QByteArray("qpd") + good.mid(3), qpd::NotADescriptionFile, false},
        {"short.qpd", good.left(7), qpd::NotADescriptionFile, false},
        {"truncated.qpd", good.left(good.size() - 1), qpd::NotADescriptionFile, false},
        {"newer.qpd", newer, qpd::NewerFormatVersion, true},
    };
    for (const Case& c : cases) {
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        clsPrinter printer;
        printer.CreateDefaultPrinter();
        EXPECT_EQ(printer.LoadPrinter(path, clsPrinter::LoadFull), c.result) << c.name;
        EXPECT_EQ(printer.LoadState(), clsPrinter::NothingLoaded) << c.name;
        EXPECT_EQ(printer.Filename(), c.filenameSet ? path : QString()) << c.name;
        EXPECT_EQ(printer.PrinterName(), GenericPrinterProfile::PrinterName) << c.name << ": fields stay";
    }
    clsPrinter printer;
    EXPECT_EQ(printer.LoadPrinter(QString(), clsPrinter::LoadFull), qpd::DescriptionFileMissing);
    EXPECT_EQ(printer.LoadPrinter(folder.filePath(QStringLiteral("none.qpd")), clsPrinter::LoadFull),
              qpd::DescriptionFileMissing);
}

TEST(ShippedPrinterProfileTest, EveryShippedFileLoadsInFullWithItsSelfTestSlips)
{
    const QDir shipped(QStringLiteral(QV_SOURCE_DIR "/resources/Printers"));
    for (const ShippedPrinterDescription& description : QuorvelPrinterDescriptions()) {
        const PrinterDescriptionRecord& r = description.Record;
        clsPrinter printer;
        ASSERT_EQ(printer.LoadPrinter(shipped.filePath(description.FileName), clsPrinter::LoadFull),
                  qpd::DescriptionLoaded)
            << qPrintable(description.FileName);
        EXPECT_EQ(printer.PrinterGUID(), r.PrinterGUID);
        EXPECT_EQ(printer.CanSelfTest(), r.SelfTestSlipCount > 0);
        EXPECT_GT(printer.CommandCollection()->Count(), 0);
        for (const TestSlipEntry& slip : r.SelfTestSlips) {
            const auto stored = printer.TestByIntendedWidth(slip.IntendedWidth, clsPrinter::SelfTestSlip);
            ASSERT_NE(stored, nullptr) << qPrintable(slip.Name);
            EXPECT_EQ(stored->Name(), slip.Name);
            EXPECT_EQ(stored->UncompressedData(), slip.Data);
        }
    }
}

TEST(ShippedPrinterProfileTest, AFreshBuildFindsTheShippedFilesBesideTheProgram)
{
    QTemporaryDir systemData;
    const QString program = QStringLiteral(QV_PROGRAM_DIR);
    AppFolders folders([&](int32_t) { return systemData.path(); }, program);
    ASSERT_EQ(folders.SharedDataFolder(), program + QStringLiteral("/"));

    const QStringList files = {QStringLiteral("*.qpd")};
    const QDir shipped(QStringLiteral(QV_SOURCE_DIR "/resources/Printers"));
    const QDir copied(folders.SharedDataFolder() + QStringLiteral("Printers"));
    ASSERT_FALSE(shipped.entryList(files).isEmpty());
    EXPECT_EQ(copied.entryList(files), shipped.entryList(files));
}

} // namespace
