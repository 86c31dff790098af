#include "printer/mdlPrinterDecFunctions.h"

#include "PrinterDescriptionWriter.h"
#include "QuorvelPrinters.h"

#include "comm/clsCommuncationSettings.h"
#include "core/PickFromList.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsSingleStoredFileByt.h"
#include "printer/EmulatedPrinter.h"
#include "printer/GenericPrinterProfile.h"
#include "printer/PrinterEvents.h"
#include "printer/clsPrinter.h"
#include "printer/colCommands.h"

#include "support/CoreFixture.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace mdlPrinterDecFunctions;

const QString kGenericGUID = GenericPrinterProfile::PrinterGUID;

QString GUIDNumber(int n) { return QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0')).toUpper(); }

class PrinterDescriptionsTest : public CoreFixture {
protected:
    void SetUp() override
    {
        // Some tests start over for each case of a table.
        asked.clear();
        answers.clear();
        menu.clear();
        changes.clear();
        pickLists.clear();
        CoreFixture::SetUp();
        folder = mdlGeneral::GetSharedDataFolder() + QStringLiteral("Printers/");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        settings = std::make_shared<clsSettings>();
        Globals()->objSettings = settings;
        events = Globals()->objPrinterEvents.get();
        QObject::connect(events, &PrinterEvents::PrinterListed, [this](int16_t index, const QString& caption) {
            menu.append({index, caption});
        });
        QObject::connect(events, &PrinterEvents::CurrentPrinterChanged,
                         [this](std::shared_ptr<const clsPrinter> printer, const PrinterDependentMenus& m) {
                             changes.append(printer);
                             lastMenus = m;
                         });
        previousPickList = mdlGeneral::SetPickListHandler([this](const mdlGeneral::PickListRequest& request) {
            pickLists.append(request);
            return pickAnswer;
        });
    }

    void TearDown() override
    {
        mdlGeneral::SetPickListHandler(previousPickList);
        CoreFixture::TearDown();
    }

    static PrinterDescriptionRecord Record(const QString& name, const QString& guid)
    {
        PrinterDescriptionRecord r = QuorvelPrinterDescriptions().first().Record;
        r.PrinterName = name;
        r.PrinterGUID = guid;
        return r;
    }

    QString Write(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(folder + fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return folder + fileName;
    }

    QString Write(const QString& fileName, const PrinterDescriptionRecord& record)
    {
        return Write(fileName, WritePrinterDescription(record));
    }

    QStringList ListedNames() const
    {
        QStringList names;
        for (const auto& printer : std::as_const(Globals()->objPrinters))
            names.append(printer->PrinterName());
        return names;
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : asked)
            texts.append(request.text);
        return texts;
    }

    struct MenuItem {
        int16_t index;
        QString caption;
        bool operator==(const MenuItem&) const = default;
    };

    QString folder;
    std::shared_ptr<clsSettings> settings;
    PrinterEvents* events = nullptr;
    QList<MenuItem> menu;
    QList<std::shared_ptr<const clsPrinter>> changes;
    PrinterDependentMenus lastMenus;
    QList<mdlGeneral::PickListRequest> pickLists;
    int32_t pickAnswer = -1;
    mdlGeneral::PickListHandler previousPickList;
};

TEST_F(PrinterDescriptionsTest, ValidFilesAreListedInNameOrderAndTheLastBecomesCurrent)
{
    Write(QStringLiteral("b.qpd"), Record(QStringLiteral("Bravo"), GUIDNumber(2)));
    Write(QStringLiteral("A.qpd"), Record(QStringLiteral("Alpha"), GUIDNumber(1)));
    Write(QStringLiteral("c.qpd"), Record(QString(), GUIDNumber(3)));
    Write(QStringLiteral("notes.txt"), QByteArray("not a description"));

    ASSERT_TRUE(LoadPrinterDescriptions());
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(Messages().join(u'\n'));
    EXPECT_EQ(ListedNames(), QStringList({"Alpha", "Bravo", ""}));
    EXPECT_EQ(menu, QList<MenuItem>({{0, "Alpha"}, {1, "Bravo"}, {2, "[Error: Printer Has No Name]"}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Globals()->objPrinters[i]->LoadState(), clsPrinter::DescriptionOnly);

    EXPECT_EQ(settings->PrinterType(), GUIDNumber(3)) << "without a remembered printer the last one is taken";
    const auto current = Globals()->objCurrentPrinter;
    EXPECT_EQ(current->PrinterGUID(), GUIDNumber(3));
    EXPECT_EQ(current->LoadState(), clsPrinter::FullyLoaded);
    EXPECT_EQ(current->MenuPositionIndex(), 2);
    EXPECT_NE(current, Globals()->objPrinters[2]) << "the listed profile stays description-only";
    EXPECT_EQ(Globals()->objCommands, current->CommandCollection());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first(), current);
}

TEST_F(PrinterDescriptionsTest, DamagedAndNewerFilesAreSkippedWithTheirMessages)
{
    const QByteArray good = WritePrinterDescription(Record(QStringLiteral("Good"), GUIDNumber(1)));
    QByteArray newer = good;
    newer[3] = 4;
    Write(QStringLiteral("1-good.qpd"), good);
    Write(QStringLiteral("2-truncated.qpd"), good.left(good.size() / 2));
    Write(QStringLiteral("3-foreign.qpd"), QByteArray("MZ this is something else"));
    Write(QStringLiteral("4-newer.qpd"), newer);

    ASSERT_TRUE(LoadPrinterDescriptions());
    EXPECT_EQ(Messages(),
              QStringList({"The printer description file 2-truncated.qpd doesn't seem to be a Quorvel Printer "
                           "Description File. This file will be skipped.",
                           "The printer description file 3-foreign.qpd doesn't seem to be a Quorvel Printer "
                           "Description File. This file will be skipped.",
                           "The printer description file 4-newer.qpd is designed for a newer version of the "
                           "Quorvel application. This file will be skipped."}));
    EXPECT_EQ(ListedNames(), QStringList{"Good"});
}

TEST_F(PrinterDescriptionsTest, ARepeatedCommandNameIsLeftOutWithAMessageAndTheStartUpGoesOn)
{
    PrinterDescriptionRecord record = Record(QStringLiteral("Repeats"), GUIDNumber(1));
    record.Commands = QStringLiteral("Cut\tPaper\t\t<CUT>\r\nFeed\tPaper\t\t<FEED>\r\ncut\tPaper\t\t<CUT 2>\r\n"
                                     "Feed\tPaper\t\t<FEED 2>\r\n");
    const QString file = Write(QStringLiteral("repeats.qpd"), record);

    ASSERT_TRUE(LoadPrinterDescriptions());
    EXPECT_TRUE(shownRecords.isEmpty()) << qPrintable(shownRecords.join(u'\n'));
    EXPECT_EQ(Messages(), QStringList{"The printer description file " + file +
                                      " lists these command names more than once: \"cut\", \"Feed\". Only the first "
                                      "command of each name will be available."});
    const auto commands = Globals()->objCommands;
    ASSERT_TRUE(commands);
    ASSERT_EQ(commands->Count(), 2);
    EXPECT_EQ(commands->Item(QStringLiteral("CUT"))->Command, "<CUT>");
    EXPECT_EQ(commands->Item(QStringLiteral("feed"))->Command, "<FEED>");
}

TEST_F(PrinterDescriptionsTest, DuplicateIdentifiersEndTheStartUpNamingBothFiles)
{
    const QString first = Write(QStringLiteral("a.qpd"), Record(QStringLiteral("One"), GUIDNumber(1)));
    const QString second = Write(QStringLiteral("b.qpd"), Record(QStringLiteral("Two"), GUIDNumber(1)));
    Write(QStringLiteral("c.qpd"), Record(QStringLiteral("Three"), GUIDNumber(3)));

    EXPECT_FALSE(LoadPrinterDescriptions());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().text, QStringLiteral("The printer contained in description:\r\n") + second +
                                      QStringLiteral("\r\nhas the same unique identifier as the printer in the "
                                                     "file:\r\n") +
                                      first +
                                      QStringLiteral(".\r\n\r\nEach printer the Quorvel loads must have a unique "
                                                     "identifier. Please remove one of the files and re-launch the "
                                                     "Quorvel. "));
    EXPECT_EQ(ListedNames(), QStringList{"One"});
}

TEST_F(PrinterDescriptionsTest, AtMost128PrintersAreListed)
{
    for (int i = 0; i < 130; ++i)
        Write(QStringLiteral("p%1.qpd").arg(i, 3, 10, QLatin1Char('0')),
              Record(QStringLiteral("Printer %1").arg(i), GUIDNumber(i + 1)));

    ASSERT_TRUE(LoadPrinterDescriptions());
    EXPECT_EQ(Messages(), QStringList{"The Quorvel supports a maximum of 128 printers. Printers beyond that will "
                                      "not be loaded."});
    ASSERT_EQ(Globals()->objPrinters.size(), 128);
    EXPECT_EQ(Globals()->objPrinters.last()->PrinterName(), "Printer 127");
    EXPECT_EQ(Globals()->objPrinters.last()->MenuPositionIndex(), 127);
}

TEST_F(PrinterDescriptionsTest, WithoutAnyUsableDescriptionTheGenericProfileIsTheFallback)
{
    struct Case {
        const char* what;
        QList<QPair<QString, QByteArray>> files;
        QString message;
    };
    const Case cases[] = {
        {"empty folder", {}, QString()},
        {"every file rejected", {{QStringLiteral("bad.qpd"), QByteArray("QPD\x01\x00\x00\x00\x05", 8)}}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        for (const auto& [name, bytes] : c.files)
            Write(name, bytes);
        settings->PrinterWidth = QStringLiteral("80");

        ASSERT_TRUE(LoadPrinterDescriptions());
        ASSERT_EQ(asked.size(), 1);
        if (c.files.isEmpty()) {
            EXPECT_EQ(asked.first().text, QStringLiteral("No printer description files were found in '") + folder +
                                              QStringLiteral("'. A default profile will be used instead. "
                                                             "Reinstalling Quorvel can resolve this issue."));
        } else {
            EXPECT_TRUE(asked.first().text.contains(QStringLiteral("doesn't seem to be")));
        }
        EXPECT_EQ(ListedNames(), QStringList{GenericPrinterProfile::PrinterName});
        EXPECT_EQ(menu, QList<MenuItem>({{0, GenericPrinterProfile::PrinterName}}));
        EXPECT_EQ(Globals()->objCurrentPrinter, Globals()->objPrinters.first());
        EXPECT_EQ(settings->PrinterType(), kGenericGUID);
        EXPECT_EQ(settings->PrinterWidth(), "") << "the generic profile has no widths";
        EXPECT_EQ(changes.size(), 1);
    }
}

TEST_F(PrinterDescriptionsTest, AForgottenPrinterFallsBackToTheFirstListed)
{
    Write(QStringLiteral("a.qpd"), Record(QStringLiteral("Alpha"), GUIDNumber(1)));
    Write(QStringLiteral("b.qpd"), Record(QStringLiteral("Bravo"), GUIDNumber(2)));
    settings->PrinterType = GUIDNumber(9);

    ASSERT_TRUE(LoadPrinterDescriptions());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().icon, platform::MsgIcon::Information);
    EXPECT_TRUE(asked.first().text.endsWith(QStringLiteral("\r\n\r\nThe printer 'Alpha' will be selected for you.")));
    EXPECT_EQ(settings->PrinterType(), GUIDNumber(1));
}

TEST_F(PrinterDescriptionsTest, AStoredWidthTheProfileLacksIsAskedFor)
{
    PrinterDescriptionRecord record = Record(QStringLiteral("Kiosk"), GUIDNumber(1));
    record.WidthOptionsInMM = {QStringLiteral("60"), QStringLiteral("82")};
    Write(QStringLiteral("a.qpd"), record);

    settings->PrinterWidth = QStringLiteral("82");
    ASSERT_TRUE(LoadPrinterDescriptions());
    EXPECT_TRUE(pickLists.isEmpty());

    TearDown();
    SetUp();
    Write(QStringLiteral("a.qpd"), record);
    settings->PrinterWidth = QStringLiteral("80");
    pickAnswer = 1;
    ASSERT_TRUE(LoadPrinterDescriptions());
    ASSERT_EQ(pickLists.size(), 1);
    EXPECT_EQ(pickLists.first().Items, record.WidthOptionsInMM);
    EXPECT_EQ(pickLists.first().Suffix, "mm");
    EXPECT_EQ(pickLists.first().PreselectedIndex, 0);
    EXPECT_EQ(pickLists.first().Caption, "Select Printer Width");
    EXPECT_EQ(pickLists.first().Prompt, "The selected width option was invalid. Select a width option for the Kiosk.");
    EXPECT_EQ(settings->PrinterWidth(), "82");

    // The question can be left; the first width then stands.
    EXPECT_TRUE(pickLists.first().ShowCancel);
    TearDown();
    SetUp();
    Write(QStringLiteral("a.qpd"), record);
    settings->PrinterWidth = QStringLiteral("80");
    pickAnswer = -1;
    ASSERT_TRUE(LoadPrinterDescriptions());
    EXPECT_EQ(settings->PrinterWidth(), "60");
}

TEST_F(PrinterDescriptionsTest, FirstStartTakesAWidthWithoutAsking)
{
    PrinterDescriptionRecord record = Record(QStringLiteral("Kiosk"), GUIDNumber(1));
    record.WidthOptionsInMM = {QStringLiteral("60"), QStringLiteral("82")};
    Write(QStringLiteral("a.qpd"), record);

    ASSERT_TRUE(LoadPrinterDescriptions(true));
    EXPECT_TRUE(pickLists.isEmpty());
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(Messages().join(u'\n'));
    EXPECT_EQ(settings->PrinterType(), GUIDNumber(1));
    EXPECT_EQ(settings->PrinterWidth(), "60");
}

TEST_F(PrinterDescriptionsTest, SelectingAPrinterSwapsInANewProfileAndRaisesTheChange)
{
    Write(QStringLiteral("a.qpd"), Record(QStringLiteral("Alpha"), GUIDNumber(0xA)));
    Write(QStringLiteral("b.qpd"), Record(QStringLiteral("Bravo"), GUIDNumber(0xB)));
    ASSERT_TRUE(LoadPrinterDescriptions());
    const std::shared_ptr<clsPrinter> running = Globals()->objCurrentPrinter;
    ASSERT_EQ(running->PrinterName(), "Bravo");
    changes.clear();

    ASSERT_TRUE(SetCurrentPrinterByGUID(GUIDNumber(0xA).toLower()));
    const auto alpha = Globals()->objCurrentPrinter;
    EXPECT_EQ(alpha->PrinterName(), "Alpha");
    EXPECT_EQ(alpha->LoadState(), clsPrinter::FullyLoaded);
    EXPECT_EQ(alpha->MenuPositionIndex(), 0);
    EXPECT_EQ(running->PrinterName(), "Bravo") << "a running script keeps the profile it started with";
    EXPECT_EQ(settings->PrinterType(), GUIDNumber(0xA));
    EXPECT_EQ(Globals()->objCommands, alpha->CommandCollection());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first(), alpha);
    EXPECT_FALSE(lastMenus.CommandPanel.isEmpty());

    EXPECT_FALSE(SetCurrentPrinterByGUID(GUIDNumber(0xC)));
    QFile::remove(folder + QStringLiteral("b.qpd"));
    EXPECT_FALSE(SetCurrentPrinterByGUID(GUIDNumber(0xB))) << "its file is gone";
    EXPECT_EQ(Globals()->objCurrentPrinter, alpha) << "a failed selection changes nothing";
    EXPECT_EQ(settings->PrinterType(), GUIDNumber(0xA));
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(PrinterDescriptionsTest, TheGenericProfileIsListedOnceAndNeverOverwritten)
{
    Write(QStringLiteral("a.qpd"), Record(QStringLiteral("Alpha"), GUIDNumber(0xA)));
    ASSERT_TRUE(LoadPrinterDescriptions());

    ASSERT_TRUE(SetCurrentPrinterByGUID(kGenericGUID));
    const std::shared_ptr<clsPrinter> generic = Globals()->objCurrentPrinter;
    EXPECT_EQ(generic->LoadState(), clsPrinter::GenericProfile);
    EXPECT_EQ(generic->MenuPositionIndex(), 1);
    ASSERT_TRUE(SetCurrentPrinterByGUID(GUIDNumber(0xA)));
    ASSERT_TRUE(SetCurrentPrinterByGUID(kGenericGUID));

    EXPECT_EQ(ListedNames(), QStringList({"Alpha", GenericPrinterProfile::PrinterName}));
    EXPECT_EQ(Globals()->objCurrentPrinter, generic);
    EXPECT_EQ(generic->PrinterName(), GenericPrinterProfile::PrinterName);
    EXPECT_EQ(generic->Filename(), "");
    EXPECT_EQ(menu.size(), 2);
}

TEST_F(PrinterDescriptionsTest, LookUpsByNameAreExactAndByIdentifierIgnoreCase)
{
    Write(QStringLiteral("a.qpd"), Record(QStringLiteral("Alpha"), GUIDNumber(0xA)));
    ASSERT_TRUE(LoadPrinterDescriptions());
    EXPECT_EQ(GetPrinterNameFromGUID(GUIDNumber(0xA).toLower()), "Alpha");
    EXPECT_EQ(GetPrinterNameFromGUID(GUIDNumber(0xB)), "");
    EXPECT_EQ(GetPrinterGUIDFromName(QStringLiteral("Alpha")), GUIDNumber(0xA));
    EXPECT_EQ(GetPrinterGUIDFromName(QStringLiteral("alpha")), "");
}

TEST_F(PrinterDescriptionsTest, ShippedDescriptionsAreListedWithTheirTestSlips)
{
    const QDir shipped(QStringLiteral(QV_SOURCE_DIR "/resources/Printers"));
    for (const QString& name : shipped.entryList({QStringLiteral("*.qpd")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), folder + name));

    ASSERT_TRUE(LoadPrinterDescriptions());
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(Messages().join(u'\n'));
    QStringList shippedNames;
    for (const ShippedPrinterDescription& description : QuorvelPrinterDescriptions())
        shippedNames << description.Record.PrinterName;
    QStringList listed = ListedNames();
    listed.sort();
    shippedNames.sort();
    EXPECT_EQ(listed, shippedNames);
    ASSERT_TRUE(SetCurrentPrinterByGUID(GetPrinterGUIDFromName(QStringLiteral("Quorvel K80 Kiosk Printer"))));
    const auto k80 = Globals()->objCurrentPrinter;
    for (const char* width : {"80", "60"}) {
        const auto slip = k80->TestByIntendedWidth(QString::fromLatin1(width), clsPrinter::SelfTestSlip);
        ASSERT_NE(slip, nullptr) << width;
        EXPECT_TRUE(slip->UncompressedData().contains(QByteArray(width) + " mm")) << width;
    }
}

TEST_F(PrinterDescriptionsTest, AFirstStartSelectsTheEmulatedPrinterAndTheShippedFamiliesShowEveryTool)
{
    const QDir shipped(QStringLiteral(QV_SOURCE_DIR "/resources/Printers"));
    for (const QString& name : shipped.entryList({QStringLiteral("*.qpd")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), folder + name));
    ASSERT_TRUE(LoadPrinterDescriptions(true));
    EXPECT_EQ(settings->PrinterType(), EmulatedPrinter::PrinterGUID);
    EXPECT_EQ(settings->PrinterWidth(), QStringLiteral("80"));
    EXPECT_TRUE(pickLists.isEmpty());
    for (const int16_t item : {ToolsSelfTestSlip, ToolsSettings, ToolsStatusEnquiry})
        EXPECT_TRUE(lastMenus.ToolsItemVisible(item)) << "emulated printer, item " << item;

    QSet<int16_t> shown;
    for (const auto& printer : std::as_const(Globals()->objPrinters)) {
        ASSERT_TRUE(SetCurrentPrinterByGUID(printer->PrinterGUID())) << printer->PrinterName().toStdString();
        for (const ToolsMenuItem& item : std::as_const(lastMenus.ToolsItems))
            if (item.Visible && item.Caption != QStringLiteral("-"))
                shown.insert(item.Index);
    }
    for (const int16_t item : {ToolsBootLoading, ToolsSelfTestSlip, ToolsConfigurationPage, ToolsSettings,
                               ToolsStatusEnquiry, ToolsPollStatus})
        EXPECT_TRUE(shown.contains(item)) << "some shipped printer shows Tools item " << item;
}

// Menus and messages that follow the selected printer's flags.
class PrinterFlagsTest : public PrinterDescriptionsTest {
protected:
    void Select(const PrinterDescriptionRecord& record)
    {
        Write(QStringLiteral("p.qpd"), record);
        ASSERT_TRUE(LoadPrinterDescriptions());
    }
};

TEST_F(PrinterFlagsTest, GenericCommandsSitUnderOneBoldSortedCategoryOrStandAlone)
{
    ASSERT_TRUE(LoadPrinterDescriptions());
    ASSERT_EQ(lastMenus.CommandPanel.size(), 1);
    const CommandPanelNode& category = lastMenus.CommandPanel.first();
    EXPECT_EQ(category.Text, "Editor Commands");
    EXPECT_TRUE(category.Bold);
    QStringList names;
    for (const CommandPanelNode& node : category.Children)
        names.append(node.Text);
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names.size(), 12);
    EXPECT_EQ(names, sorted);

    settings->CategorizeCommands = false;
    ASSERT_TRUE(SetCurrentPrinterByGUID(kGenericGUID));
    ASSERT_EQ(lastMenus.CommandPanel.size(), 12);
    EXPECT_EQ(lastMenus.CommandPanel.first().Text, "Insert Comment");
    EXPECT_FALSE(lastMenus.CommandPanel.first().Bold);
}

TEST_F(PrinterFlagsTest, ToolsItemsAndToolbarFollowTheFlags)
{
    ASSERT_TRUE(LoadPrinterDescriptions());
    for (const ToolsMenuItem& item : lastMenus.ToolsItems)
        EXPECT_FALSE(item.Visible) << item.Index;
    EXPECT_FALSE(lastMenus.PrinterToolbarButtons);
    EXPECT_EQ(lastMenus.ToolbarSetting, 4);

    TearDown();
    SetUp();
    PrinterDescriptionRecord record = Record(QStringLiteral("Full"), GUIDNumber(1));
    record.LegacyInterfaceFlags = 0x8 | 0x20 | 0x200 | 0x400 | 0x800;
    record.LegacyInterfaceEnum = 11;
    record.CanSetParameters = true;
    record.CanGreyTest = true;
    Select(record);
    QMap<int, bool> visible;
    for (const ToolsMenuItem& item : lastMenus.ToolsItems)
        visible[item.Index] = item.Visible;
    const QMap<int, bool> expected = {{2, true}, {5, true},  {6, false}, {7, true},  {8, true},
                                      {9, true}, {10, true}, {11, true}, {12, true}, {13, true}};
    EXPECT_EQ(visible, expected);
    const auto parameters = std::find_if(lastMenus.ToolsItems.cbegin(), lastMenus.ToolsItems.cend(),
                                         [](const ToolsMenuItem& item) { return item.Index == 11; });
    EXPECT_EQ(parameters->Caption, "VK&Q Settings Interface...");
    EXPECT_TRUE(lastMenus.PrinterToolbarButtons);
    EXPECT_EQ(lastMenus.ToolbarSetting, 5);
}

TEST_F(PrinterFlagsTest, SeparatePortPrintersAreWarnedAbout)
{
    PrinterDescriptionRecord record = Record(QStringLiteral("Old"), GUIDNumber(1));
    record.LegacyInterfaceFlags = 0x40;
    Select(record);
    EXPECT_EQ(Messages(), QStringList{"The Quorvel no longer supports printers that have separate write and read "
                                      "ports. You will only be able to write to the device."});
}

TEST_F(PrinterFlagsTest, SerialXmlPrintersGetTheHandshakingAdvice)
{
    struct Case {
        const char* port;
        const char* handshaking;
        int32_t timer;
        bool advised;
    };
    const Case cases[] = {
        {"COM1", "None", 120, true},
        {"COM1", "Hardware (Windows)", 50, true},
        {"COM1", "Hardware (Quorvel)", 120, false},
        {"TCP/IP:10.0.0.5:9100", "None", 120, false},
    };
    PrinterDescriptionRecord record = Record(QStringLiteral("PVS12"), GUIDNumber(1));
    record.LegacyInterfaceEnum = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " " + c.handshaking);
        TearDown();
        SetUp();
        auto comm = std::make_shared<clsCommuncationSettings>();
        comm->TransmitPort = QString::fromLatin1(c.port);
        comm->Handshaking = QString::fromLatin1(c.handshaking);
        comm->ConcatenationTimer = c.timer;
        Globals()->objCommSettings = comm;
        int reopened = 0;
        QObject::connect(events, &PrinterEvents::ReopenTransmitPort, [&] { ++reopened; });
        answers = {platform::vbYes};

        Select(record);
        ASSERT_EQ(asked.size(), c.advised ? 1 : 0);
        if (!c.advised)
            continue;
        EXPECT_EQ(asked.first().title, "Settings Concern");
        EXPECT_EQ(asked.first().buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(comm->Handshaking(), "Hardware (Windows)");
        EXPECT_EQ(comm->ConcatenationTimer(), 90);
        EXPECT_EQ(reopened, 1);
    }
}

} // namespace
