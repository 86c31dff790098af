// The Printer Setup page over real description files: the printer list, what
// showing the page shows, the printer and width choices and the profile picture.

#include "OptionsFixture.h"
#include "StoredSetting.h"

#include "PrinterDescriptionWriter.h"
#include "QuorvelPrinters.h"

#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/ByteFields.h"
#include "options/OptionsPrinterSetupPage.h"
#include "printer/clsPrinter.h"
#include "printer/mdlPrinterDecFunctions.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kAlpha = QStringLiteral("000000000000000000000000000000A1");
const QString kBravo = QStringLiteral("000000000000000000000000000000B2");
const QString kCharlie = QStringLiteral("000000000000000000000000000000C3");
const QStringList kThreeWidths{QStringLiteral("58"), QStringLiteral("60"), QStringLiteral("80")};
const QStringList kThreeEntries{QStringLiteral("58mm"), QStringLiteral("60mm"), QStringLiteral("80mm")};

// A picture header of that size and depth, its rows uncompressed.
QByteArray PictureHeader(int32_t width, int32_t height, uint16_t bits)
{
    QByteArray header;
    ByteFields::AppendInt32(header, 40);
    ByteFields::AppendInt32(header, width);
    ByteFields::AppendInt32(header, height);
    ByteFields::AppendUInt16(header, 1);
    ByteFields::AppendUInt16(header, bits);
    header.append(24, '\0');
    return header;
}

class PrinterSetupPageTest : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        m_folder = mdlGeneral::GetSharedDataFolder() + QStringLiteral("Printers/");
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
    }

    static PrinterDescriptionRecord Record(const QString& name, const QString& guid, const QStringList& widths)
    {
        PrinterDescriptionRecord record = QuorvelPrinterDescriptions().first().Record;
        record.PrinterName = name;
        record.PrinterGUID = guid;
        record.WidthOptionsInMM = widths;
        record.WidthOptionsCount = int32_t(widths.size());
        return record;
    }

    QString Write(const QString& fileName, const PrinterDescriptionRecord& record)
    {
        QFile file(m_folder + fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WritePrinterDescription(record));
        return file.fileName();
    }

    // Alpha (three widths), Bravo (no widths) and Charlie (three widths), listed
    // with Alpha as the current printer and the given width stored.
    void ListThree(const QString& storedWidth)
    {
        Write(QStringLiteral("a.qpd"), Record(QStringLiteral("Alpha"), kAlpha, kThreeWidths));
        m_bravoFile = Write(QStringLiteral("b.qpd"), Record(QStringLiteral("Bravo"), kBravo, {}));
        Write(QStringLiteral("c.qpd"), Record(QStringLiteral("Charlie"), kCharlie, kThreeWidths));
        List(kAlpha, storedWidth);
    }

    void List(const QString& current, const QString& storedWidth)
    {
        Globals()->objSettings->PrinterType = current;
        ASSERT_TRUE(mdlPrinterDecFunctions::LoadPrinterDescriptions(true));
        Globals()->objSettings->PrinterWidth = storedWidth;
        asked.clear();
    }

    OptionsPrinterSetupPage& Page() { return *Open(frmOptions::TabPrinterSetup).printerSetupPage; }

    // A choice in a list as the user makes it.
    static void Choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    static QStringList Entries(const QComboBox* list)
    {
        QStringList entries;
        for (int index = 0; index < list->count(); ++index)
            entries.append(list->itemText(index));
        return entries;
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : asked)
            texts.append(request.text);
        return texts;
    }

    QString m_folder;
    QString m_bravoFile;
};

TEST_F(PrinterSetupPageTest, WithoutPrinterProfilesTheListIsEmpty)
{
    OptionsPrinterSetupPage& page = Page();
    EXPECT_EQ(page.cboPrinter->count(), 0);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                              "A problem has occurred with the Quorvel with regard to the currently available printer "
                              "profiles. Please save your work, exit the Quorvel, and re-launch it.")});
}

TEST_F(PrinterSetupPageTest, ShowingThePageShowsTheCurrentPrinterAndStoresNothing)
{
    ListThree(QStringLiteral("60"));
    const QString before = SettingsFileText();

    OptionsPrinterSetupPage& page = Page();
    EXPECT_EQ(Entries(page.cboPrinter), QStringList({"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(page.cboPrinter->currentIndex(), 0);
    EXPECT_EQ(Entries(page.cboWidth), kThreeEntries);
    EXPECT_EQ(page.cboWidth->currentText(), QStringLiteral("60mm"));
    EXPECT_FALSE(page.cboWidth->isHidden());
    EXPECT_TRUE(page.imgPrinterImage->isHidden()) << "the profile has no picture";
    EXPECT_EQ(page.txtGUID->text(), kAlpha);

    // Closed and opened again, the list holds each profile once.
    window->cmdClose->click();
    Page();
    EXPECT_EQ(Entries(page.cboPrinter), QStringList({"Alpha", "Bravo", "Charlie"}));
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(Messages().join(u'\n'));
    EXPECT_EQ(SettingsFileText(), before);
    EXPECT_EQ(mainWindow.refreshes, 0);
}

TEST_F(PrinterSetupPageTest, AStoredWidthTheProfileLacksIsShownAsNoneAndKept)
{
    ListThree(QStringLiteral("72"));
    const QString before = SettingsFileText();
    OptionsPrinterSetupPage& page = Page();
    EXPECT_EQ(page.cboWidth->currentIndex(), -1);
    EXPECT_EQ(SettingsFileText(), before);
}

TEST_F(PrinterSetupPageTest, ChoosingAPrinterMakesItCurrentAndSettlesItsWidth)
{
    ListThree(QStringLiteral("60"));
    OptionsPrinterSetupPage& page = Page();
    const struct {
        int choice;
        QString storedBefore;
        QString storedAfter;
        QStringList entries;
        int selected;
    } cases[] = {
        {2, QStringLiteral("60"), QStringLiteral("60"), kThreeEntries, 1},
        {0, QStringLiteral("72"), QStringLiteral("58"), kThreeEntries, 0},
        {1, QStringLiteral("60"), QString(), {}, -1},
        // The next profile with widths shows the list again.
        {2, QString(), QStringLiteral("58"), kThreeEntries, 0},
    };
    const QStringList guids{kAlpha, kBravo, kCharlie};
    for (const auto& c : cases) {
        const std::string what = "choice " + std::to_string(c.choice) + " with " + c.storedBefore.toStdString();
        Globals()->objSettings->PrinterWidth = c.storedBefore;
        const int refreshes = mainWindow.refreshes;
        Choose(page.cboPrinter, c.choice);
        EXPECT_EQ(Globals()->objCurrentPrinter->PrinterGUID(), guids[c.choice]) << what;
        EXPECT_EQ(Globals()->objSettings->PrinterType(), guids[c.choice]) << what;
        EXPECT_EQ(Globals()->objSettings->PrinterWidth(), c.storedAfter) << what;
        EXPECT_EQ(StoredSetting(QStringLiteral("PrinterWidth")), c.storedAfter) << what;
        EXPECT_EQ(Entries(page.cboWidth), c.entries) << what;
        EXPECT_EQ(page.cboWidth->currentIndex(), c.selected) << what;
        EXPECT_EQ(page.cboWidth->isHidden(), c.entries.isEmpty()) << what;
        EXPECT_EQ(page.lblWidth->isHidden(), c.entries.isEmpty()) << what;
        EXPECT_EQ(page.txtGUID->text(), guids[c.choice]) << what;
        EXPECT_EQ(mainWindow.refreshes, refreshes + 1) << what;
    }
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(Messages().join(u'\n'));
}

TEST_F(PrinterSetupPageTest, APrinterThatCannotBeLoadedLeavesThePageOnTheCurrentPrinter)
{
    ListThree(QStringLiteral("60"));
    OptionsPrinterSetupPage& page = Page();
    ASSERT_TRUE(QFile::remove(m_bravoFile));

    Choose(page.cboPrinter, 1);
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("The printer Bravo could not be loaded. The printer was not changed.")});
    EXPECT_EQ(page.cboPrinter->currentIndex(), 0) << "the list names the printer in use";
    EXPECT_EQ(Globals()->objCurrentPrinter->PrinterGUID(), kAlpha);
    EXPECT_EQ(Globals()->objSettings->PrinterType(), kAlpha);
    EXPECT_EQ(page.txtGUID->text(), kAlpha);
    EXPECT_EQ(page.cboWidth->currentText(), QStringLiteral("60mm"));
    EXPECT_EQ(mainWindow.refreshes, 0);
}

TEST_F(PrinterSetupPageTest, AWidthChoiceStoresTheOptionWithoutItsUnitOnlyWhileTheGateIsOpen)
{
    ListThree(QStringLiteral("60"));
    OptionsPrinterSetupPage& page = Page();

    Choose(page.cboWidth, 2);
    EXPECT_EQ(Globals()->objSettings->PrinterWidth(), QStringLiteral("80"));
    EXPECT_EQ(StoredSetting(QStringLiteral("PrinterWidth")), QStringLiteral("80"));
    EXPECT_EQ(mainWindow.refreshes, 1);

    const OptionsGate::Closed filling(window->Context().gate);
    Choose(page.cboWidth, 0);
    EXPECT_EQ(Globals()->objSettings->PrinterWidth(), QStringLiteral("80"));
    EXPECT_EQ(mainWindow.refreshes, 1);
}

TEST_F(PrinterSetupPageTest, ThePictureIsDrawnWhenItsHeaderAndDataAgreeAndClearedWhenNot)
{
    PrinterDescriptionRecord pictured = Record(QStringLiteral("Pictured"), kAlpha, kThreeWidths);
    pictured.PictureHeader = PictureHeader(2, 1, 24);
    pictured.PictureData = QByteArray::fromHex("0000ffff00000000");
    Write(QStringLiteral("a.qpd"), pictured);
    PrinterDescriptionRecord hostile = Record(QStringLiteral("Hostile"), kBravo, kThreeWidths);
    hostile.PictureHeader = PictureHeader(2, 1000, 24);
    hostile.PictureData = QByteArray(8, '\0');
    Write(QStringLiteral("b.qpd"), hostile);
    Write(QStringLiteral("c.qpd"), Record(QStringLiteral("Plain"), kCharlie, kThreeWidths));
    List(kAlpha, QStringLiteral("60"));

    OptionsPrinterSetupPage& page = Page();
    ASSERT_FALSE(page.imgPrinterImage->isHidden());
    const QImage shown = page.imgPrinterImage->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(2, 1)) << "drawn at its own size";
    EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(shown.pixel(1, 0), 0xFF0000FF);

    Choose(page.cboPrinter, 1);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Unable to display printer image.")});
    EXPECT_FALSE(page.imgPrinterImage->isHidden());
    EXPECT_TRUE(page.imgPrinterImage->pixmap().isNull()) << "nothing of the previous picture stays";
    EXPECT_EQ(page.txtGUID->text(), kBravo);

    Choose(page.cboPrinter, 2);
    EXPECT_TRUE(page.imgPrinterImage->isHidden());
}

} // namespace
