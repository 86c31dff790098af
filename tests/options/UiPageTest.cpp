// The UI Options page: what it shows of the general settings, what each change
// stores and applies to the main window, the return-data format and size
// limit, and the font selection.

#include "OptionsFixture.h"
#include "SettingsChanges.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "options/OptionsUiPage.h"
#include "platform/FontDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using optionstest::ChangedSettings;

class UiPageTest : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        UsePort(QStringLiteral("COM1:"), false);
    }
    OptionsUiPage& Page() { return *Open(frmOptions::TabUiOptions).uiPage; }
    clsSettings& Settings() { return *Globals()->objSettings; }
};

TEST_F(UiPageTest, FillShowsEachSettingInItsControlAndWritesNothing)
{
    struct Row {
        const char* box;
        std::function<void(bool)> set;
    };
    clsSettings& s = Settings();
    const Row rows[] = {
        {"chkCreateNewInstance", [&](bool on) { s.CreateNewInstance = on; }},
        {"chkUseRecentFilesList", [&](bool on) { s.UseRecentFilesList = on; }},
        {"chkShowUtlitBar", [&](bool on) { s.ShowUtilibar = on; }},
        {"chkExecuteOnly", [&](bool on) { s.RunSelection = on; }},
        {"chkShowWorkspaceButtons", [&](bool on) { s.ShowWorkspaceButtons = on; }},
        {"chkShowTabs", [&](bool on) { s.MaximizedTabsOnly = on; }},
        {"chkEnableScript", [&](bool on) { s.UseTabs = on; }},
        {"chkMaximizeNew", [&](bool on) { s.MaximizeNew = on; }},
        {"chkUseNewline", [&](bool on) { s.UseNewline = on; }},
        {"chkInsertBreak", [&](bool on) { s.InsertBreak = on; }},
        {"chkNewDocOnStartup", [&](bool on) { s.NewDocOnStartup = on; }},
        {"chkautosave", [&](bool on) { s.AutoSave = on; }},
        {"chkLogWindow", [&](bool on) { s.LogWindow = on; }},
        {"chkAddTimestamps", [&](bool on) { s.Timestamp = on; }},
        {"chkShowHigh", [&](bool on) { s.ShowHighASCII = on; }},
    };
    for (const bool on : {true, false}) {
        for (const Row& row : rows)
            row.set(on);
        s.RDPLimit = on ? 2048 : -3;
        const QString before = SettingsFileText();
        OptionsUiPage& page = Page();
        for (const Row& row : rows) {
            auto* box = page.findChild<QCheckBox*>(QLatin1String(row.box));
            ASSERT_NE(box, nullptr) << row.box;
            EXPECT_EQ(box->isChecked(), on) << row.box;
        }
        EXPECT_EQ(page.txtRDPLimit->text(), on ? QStringLiteral("2048") : QStringLiteral("-3"));
        EXPECT_EQ(SettingsFileText(), before);
    }
    EXPECT_TRUE(mainWindow.applied.isEmpty()) << qPrintable(mainWindow.applied.join(u','));
}

TEST_F(UiPageTest, FillSelectsTheFormatThatShowsReturnDataOrKeepsTheListAsItWas)
{
    struct Row {
        bool high;
        int16_t returnData;
        int index;
    };
    const Row rows[] = {
        {false, 8, 4},  {true, 14, 4},  {false, 1, 1},
        {true, 7, 7},   {false, 0, 0},  {true, 8, 0}, // SmartASCII's other variant: no entry shows it
        {false, 14, 0},                               // likewise
        {false, 3, 3},  {false, 99, 3},
    };
    for (const Row& row : rows) {
        Settings().ShowHighASCII = row.high;
        Settings().ReturnData = row.returnData;
        const QString before = SettingsFileText();
        EXPECT_EQ(Page().CmbReturnDataFormat->currentIndex(), row.index) << row.returnData << " high " << row.high;
        EXPECT_EQ(Settings().ReturnData(), row.returnData);
        EXPECT_EQ(SettingsFileText(), before);
    }
    EXPECT_TRUE(shownRecords.isEmpty());
}

TEST_F(UiPageTest, EachChangeStoresItsOneKeyAndAppliesItToTheMainWindow)
{
    struct Row {
        const char* box;
        QString change;
        QStringList applied;
    };
    const Row rows[] = {
        {"chkCreateNewInstance", QStringLiteral("generalsettings/CreateNewInstance=False"), {}},
        {"chkautosave", QStringLiteral("generalsettings/AutoSave=-1"), {}},
        {"chkAddTimestamps", QStringLiteral("generalsettings/Timestamp=True"), {}},
        {"chkUseRecentFilesList",
         QStringLiteral("generalsettings/UseRecentFilesList=False"),
         {QStringLiteral("LoadRecentFiles")}},
        {"chkShowUtlitBar", QStringLiteral("generalsettings/ShowUtilibarB=0"), {QStringLiteral("ShowUtilibar 0")}},
        {"chkShowWorkspaceButtons",
         QStringLiteral("generalsettings/ShowWorkspaceButtons=True"),
         {QStringLiteral("ShowWorkspaceButtons 1")}},
        {"chkEnableScript", QStringLiteral("generalsettings/UseTabs=False"), {QStringLiteral("ConfigureTabs")}},
        {"chkShowTabs", QStringLiteral("generalsettings/MaximizedTabsOnly=True"), {QStringLiteral("ConfigureTabs")}},
    };
    OptionsUiPage& page = Page();
    for (const Row& row : rows) {
        auto* box = page.findChild<QCheckBox*>(QLatin1String(row.box));
        ASSERT_NE(box, nullptr) << row.box;
        mainWindow.applied.clear();
        const QString before = SettingsFileText();
        box->click();
        EXPECT_EQ(ChangedSettings(before, SettingsFileText()), QStringList{row.change}) << row.box;
        EXPECT_EQ(mainWindow.applied, row.applied) << row.box;
    }
}

TEST_F(UiPageTest, SmartASCIIFollowsTheHighASCIIChoiceAndOtherFormatsStay)
{
    OptionsUiPage& page = Page();
    page.CmbReturnDataFormat->setCurrentIndex(4);
    EXPECT_EQ(Settings().ReturnData(), 8);
    page.chkShowHigh->click();
    EXPECT_EQ(Settings().ReturnData(), 14);
    page.CmbReturnDataFormat->setCurrentIndex(7);
    EXPECT_EQ(Settings().ReturnData(), 7);
    page.CmbReturnDataFormat->setCurrentIndex(4);
    EXPECT_EQ(Settings().ReturnData(), 14);
    page.chkShowHigh->click();
    EXPECT_EQ(Settings().ReturnData(), 8);
    page.CmbReturnDataFormat->setCurrentIndex(1);
    const QString before = SettingsFileText();
    page.chkShowHigh->click();
    EXPECT_EQ(ChangedSettings(before, SettingsFileText()),
              QStringList{QStringLiteral("generalsettings/ShowHighASCII=True")});
    EXPECT_EQ(Settings().ReturnData(), 1);
}

TEST_F(UiPageTest, SizeLimitStoresTheLeadingWholeNumberAndRefusesTheRest)
{
    struct Row {
        QString typed;
        int32_t stored;
    };
    const Row rows[] = {
        {QStringLiteral("2048"), 2048}, {QStringLiteral("12abc"), 12},
        {QStringLiteral("2.5"), 2},     {QStringLiteral("3.5"), 4},
        {QStringLiteral(""), 4},        {QStringLiteral("2147483648"), 4},
        {QStringLiteral("-5"), 4},      {QStringLiteral("  7"), 7},
        {QStringLiteral("abc"), 0},     {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("&H100"), 256}, {QStringLiteral("1 000"), 1000},
        {QStringLiteral("&O20"), 16},
    };
    OptionsUiPage& page = Page();
    for (const Row& row : rows) {
        page.txtRDPLimit->setText(row.typed);
        QTest::keyClick(page.txtRDPLimit, Qt::Key_Return);
        EXPECT_EQ(Settings().RDPLimit(), row.stored) << qPrintable(row.typed);
        EXPECT_EQ(page.txtRDPLimit->text(), QString::number(row.stored)) << qPrintable(row.typed);
        EXPECT_EQ(Settings().objSaverLoader->GS(QStringLiteral("RDPLimit")), QString::number(row.stored));
    }
}

TEST_F(UiPageTest, SizeLimitTypedKeyByKeyIsReadWholeWhenTheUserIsDone)
{
    const struct {
        const char* how;
        std::function<void(frmOptions&)> finish;
    } ways[] = {
        {"Enter", [](frmOptions& w) { QTest::keyClick(w.uiPage->txtRDPLimit, Qt::Key_Return); }},
        {"leaving the field",
         [](frmOptions& w) {
             QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(w.uiPage->txtRDPLimit, &left);
         }},
        {"Close", [](frmOptions& w) { w.cmdClose->click(); }},
        {"Escape", [](frmOptions& w) { QTest::keyClick(w.SSTab1, Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        Settings().RDPLimit = 5;
        frmOptions& options = Open(frmOptions::TabUiOptions);
        QLineEdit* box = options.uiPage->txtRDPLimit;
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("&H100"));
        EXPECT_EQ(box->text(), QStringLiteral("&H100")) << way.how << ": the box keeps what is typed";
        EXPECT_EQ(Settings().RDPLimit(), 5) << way.how;
        way.finish(options);
        EXPECT_EQ(Settings().RDPLimit(), 256) << way.how;
    }
}

TEST_F(UiPageTest, TheChosenFontIsStoredAndTheStoredFontAppliedAfterOKAndCancel)
{
    QList<QFont> offered;
    std::optional<QFont> answer;
    const platform::FontDialogHandler previous =
        platform::SetFontDialogHandler([&](const QFont& initial, QWidget*, const platform::FontPreview& preview) {
            offered << initial;
            // The user tries a face with the Apply button first.
            if (preview)
                preview(QFont(QStringLiteral("Tried Face")));
            return answer;
        });
    OptionsUiPage& page = Page();

    answer = std::nullopt;
    QString before = SettingsFileText();
    page.cmdFontSelect->click();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].family(), QStringLiteral("Courier New"));
    EXPECT_EQ(offered[0].pointSize(), 10);
    EXPECT_FALSE(offered[0].bold());
    EXPECT_EQ(SettingsFileText(), before) << "neither Apply nor Cancel stores anything";
    EXPECT_EQ(mainWindow.applied,
              (QStringList{QStringLiteral("Preview Tried Face"), QStringLiteral("ApplyScriptFont")}))
        << "Cancel undoes what Apply showed";

    QFont chosen(QStringLiteral("Some Face"));
    chosen.setPointSize(12);
    chosen.setBold(true);
    chosen.setItalic(true);
    answer = chosen;
    before = SettingsFileText();
    mainWindow.applied.clear();
    page.cmdFontSelect->click();
    mainWindow.applied.removeFirst();
    QStringList changes = ChangedSettings(before, SettingsFileText());
    changes.sort();
    // The dialog offers no character set: the stored one is kept.
    EXPECT_EQ(changes, (QStringList{QStringLiteral("generalsettings/EditFontBold=-1"),
                                    QStringLiteral("generalsettings/EditFontCharset=255"),
                                    QStringLiteral("generalsettings/EditFontItalic=-1"),
                                    QStringLiteral("generalsettings/EditFontName=Some Face"),
                                    QStringLiteral("generalsettings/EditFontSize=12")}));
    EXPECT_EQ(mainWindow.applied, QStringList{QStringLiteral("ApplyScriptFont")});
    page.cmdFontSelect->click();
    EXPECT_EQ(offered.last().family(), QStringLiteral("Some Face"));
    EXPECT_EQ(offered.last().pointSize(), 12);
    platform::SetFontDialogHandler(previous);
}

} // namespace
