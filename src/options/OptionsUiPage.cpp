#include "options/OptionsUiPage.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "options/OptionsContext.h"
#include "options/OptionsControls.h"
#include "options/OptionsMainWindow.h"
#include "options/UiOptions.h"
#include "platform/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

QFont FontOf(const UiOptions::FontSelection& selection)
{
    QFont font(selection.FaceName);
    if (selection.Size > 0)
        font.setPointSize(int(selection.Size));
    font.setBold(selection.Bold);
    font.setItalic(selection.Italic);
    return font;
}

QVBoxLayout* Column(std::initializer_list<QWidget*> widgets)
{
    auto* column = new QVBoxLayout;
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    return column;
}

} // namespace

clsSettings& OptionsUiPage::Settings() const { return *Context().globals.objSettings; }

template <typename Form> void OptionsUiPage::StoreTicked(QCheckBox* box, SettingValue<Form> clsSettings::*setting)
{
    ConnectGated(Context().gate, box, &QCheckBox::toggled, this,
                 [this, setting](bool ticked) { Settings().*setting = ticked; });
}

OptionsUiPage::OptionsUiPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent),
      chkCreateNewInstance(
          Named(new QCheckBox(QStringLiteral("Create new instance of Quorvel when a file is launched")),
                "chkCreateNewInstance")),
      chkUseRecentFilesList(Named(new QCheckBox(QStringLiteral("Use recent files list")), "chkUseRecentFilesList")),
      FraUtilibarOptions(Named(new QGroupBox(QStringLiteral("Utilibar Options")), "FraUtilibarOptions")),
      chkShowUtlitBar(Named(new QCheckBox(QStringLiteral("Show UtiliBar")), "chkShowUtlitBar")),
      lblToManage(Named(new QLabel(QStringLiteral("To manage Utilibar buttons, right click anywhere on the Utilibar.")),
                        "lblToManage")),
      fraScriptWindowOptions(Named(new QGroupBox(QStringLiteral("Script Window Options")), "fraScriptWindowOptions")),
      chkExecuteOnly(
          Named(new QCheckBox(QStringLiteral("Execute only selected text when Run is clicked")), "chkExecuteOnly")),
      chkShowWorkspaceButtons(Named(new QCheckBox(QStringLiteral("Show Workspace Save and Open buttons on toolbar")),
                                    "chkShowWorkspaceButtons")),
      cmdFontSelect(
          Named(new QPushButton(QStringLiteral("Select Script Window && Return Data Panel Font")), "cmdFontSelect")),
      chkShowTabs(Named(new QCheckBox(QStringLiteral("Show tabs only when script is maximized")), "chkShowTabs")),
      chkEnableScript(Named(new QCheckBox(QStringLiteral("Enable script tab bar")), "chkEnableScript")),
      chkMaximizeNew(Named(new QCheckBox(QStringLiteral("Automatically maximize new windows")), "chkMaximizeNew")),
      chkUseNewline(
          Named(new QCheckBox(QStringLiteral("Automatically insert <CR><LF> on ENTER key press")), "chkUseNewline")),
      chkInsertBreak(
          Named(new QCheckBox(QStringLiteral("Insert line break after inserting commands")), "chkInsertBreak")),
      chkNewDocOnStartup(Named(new QCheckBox(QStringLiteral("New script window on startup")), "chkNewDocOnStartup")),
      chkautosave(Named(new QCheckBox(QStringLiteral("Save automatically before each execution")), "chkautosave")),
      Frame2(Named(new QGroupBox(QStringLiteral("Return Data Panel Options")), "Frame2")),
      chkLogWindow(Named(new QCheckBox(QStringLiteral("Log Return Data Window to File")), "chkLogWindow")),
      chkAddTimestamps(Named(new QCheckBox(QStringLiteral("Add time stamps to posted data")), "chkAddTimestamps")),
      chkShowHigh(Named(new QCheckBox(QStringLiteral("Permit High ASCII (128-255) when processing")), "chkShowHigh")),
      CmbReturnDataFormat(Named(new QComboBox, "CmbReturnDataFormat")),
      lblLimitReturn(
          Named(new QLabel(QStringLiteral("Limit Panel Data Size to (zero for no limit):")), "lblLimitReturn")),
      txtRDPLimit(Named(new QLineEdit(QStringLiteral("0")), "txtRDPLimit")),
      lblBytes(Named(new QLabel(QStringLiteral("bytes")), "lblBytes"))
{
    chkUseNewline->setToolTip(QStringLiteral("Sends CR+LF to the printer when printing lines"));
    chkInsertBreak->setToolTip(QStringLiteral("Inserts a line break when a command is inserted into a data window"));
    chkNewDocOnStartup->setToolTip(QStringLiteral("Displays a new data window when MRX Editor starts"));
    CmbReturnDataFormat->addItems(UiOptions::ReturnDataFormats());
    lblToManage->setWordWrap(true);

    FraUtilibarOptions->setLayout(Column({chkShowUtlitBar, lblToManage}));
    auto* pcGN2 = Named(new QWidget, "pcGN2");
    auto* font = new QHBoxLayout(pcGN2);
    font->setContentsMargins(0, 0, 0, 0);
    font->addWidget(cmdFontSelect);
    font->addStretch();
    fraScriptWindowOptions->setLayout(
        Column({chkExecuteOnly, chkShowWorkspaceButtons, pcGN2, chkShowTabs, chkEnableScript, chkMaximizeNew,
                chkUseNewline, chkInsertBreak, chkNewDocOnStartup, chkautosave}));
    auto* limit = new QHBoxLayout;
    limit->addWidget(lblLimitReturn);
    limit->addWidget(txtRDPLimit);
    limit->addWidget(lblBytes);
    QVBoxLayout* returnData = Column({chkLogWindow, chkAddTimestamps, chkShowHigh, CmbReturnDataFormat});
    returnData->addLayout(limit);
    Frame2->setLayout(returnData);

    auto* Picture1 = Named(new QWidget, "Picture1");
    auto* left = Column({chkCreateNewInstance, chkUseRecentFilesList, FraUtilibarOptions, fraScriptWindowOptions});
    left->addStretch();
    auto* right = Column({Frame2});
    right->addStretch();
    auto* columns = new QHBoxLayout(Picture1);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);

    StoreTicked(chkCreateNewInstance, &clsSettings::CreateNewInstance);
    StoreTicked(chkExecuteOnly, &clsSettings::RunSelection);
    StoreTicked(chkMaximizeNew, &clsSettings::MaximizeNew);
    StoreTicked(chkUseNewline, &clsSettings::UseNewline);
    StoreTicked(chkInsertBreak, &clsSettings::InsertBreak);
    StoreTicked(chkNewDocOnStartup, &clsSettings::NewDocOnStartup);
    StoreTicked(chkautosave, &clsSettings::AutoSave);
    StoreTicked(chkLogWindow, &clsSettings::LogWindow);
    StoreTicked(chkAddTimestamps, &clsSettings::Timestamp);
    using Handler = void (OptionsUiPage::*)(bool);
    const std::pair<QCheckBox*, Handler> handlers[] = {
        {chkUseRecentFilesList, &OptionsUiPage::chkUseRecentFilesList_Click},
        {chkShowUtlitBar, &OptionsUiPage::chkShowUtlitBar_Click},
        {chkShowWorkspaceButtons, &OptionsUiPage::chkShowWorkspaceButtons_Click},
        {chkEnableScript, &OptionsUiPage::chkEnableScript_Click},
        {chkShowTabs, &OptionsUiPage::chkShowTabs_Click},
        {chkShowHigh, &OptionsUiPage::chkShowHigh_Click},
    };
    for (const auto& [box, handler] : handlers)
        ConnectGated(Context().gate, box, &QCheckBox::toggled, this, std::bind_front(handler, this));
    ConnectGated(Context().gate, CmbReturnDataFormat, &QComboBox::currentIndexChanged, this,
                 std::bind_front(&OptionsUiPage::CmbReturnDataFormat_Click, this));
    // A number is read once it is whole: "&H" alone would read as 0 and leave no prefix to type on.
    connect(txtRDPLimit, &QLineEdit::editingFinished, this, [this] {
        if (Context().gate.IsOpen())
            txtRDPLimit_Change(txtRDPLimit->text());
    });
    connect(cmdFontSelect, &QPushButton::clicked, this, &OptionsUiPage::cmdFontSelect_Click);
}

void OptionsUiPage::Fill()
{
    const clsSettings& settings = Settings();
    const std::pair<QCheckBox*, bool> boxes[] = {
        {chkCreateNewInstance, settings.CreateNewInstance()},
        {chkUseRecentFilesList, settings.UseRecentFilesList()},
        {chkShowUtlitBar, settings.ShowUtilibar()},
        {chkExecuteOnly, settings.RunSelection()},
        {chkShowWorkspaceButtons, settings.ShowWorkspaceButtons()},
        {chkShowTabs, settings.MaximizedTabsOnly()},
        {chkEnableScript, settings.UseTabs()},
        {chkMaximizeNew, settings.MaximizeNew()},
        {chkUseNewline, settings.UseNewline()},
        {chkInsertBreak, settings.InsertBreak()},
        {chkNewDocOnStartup, settings.NewDocOnStartup()},
        {chkautosave, settings.AutoSave()},
        {chkLogWindow, settings.LogWindow()},
        {chkAddTimestamps, settings.Timestamp()},
        {chkShowHigh, settings.ShowHighASCII()},
    };
    for (const auto& [box, ticked] : boxes)
        box->setChecked(ticked);
    // A stored format that no entry shows leaves the list as it was.
    if (const std::optional<int32_t> index =
            UiOptions::ReturnDataIndex(settings.ReturnData(), Context().globals.ASCIIFormatID()))
        CmbReturnDataFormat->setCurrentIndex(int(*index));
    txtRDPLimit->setText(QString::number(settings.RDPLimit()));
}

void OptionsUiPage::chkUseRecentFilesList_Click(bool ticked)
{
    Settings().UseRecentFilesList = ticked;
    Context().mainWindow.LoadRecentFiles();
}

void OptionsUiPage::chkShowUtlitBar_Click(bool ticked)
{
    Settings().ShowUtilibar = ticked;
    Context().mainWindow.ShowUtilibar(Settings().ShowUtilibar());
}

void OptionsUiPage::chkShowWorkspaceButtons_Click(bool ticked)
{
    Settings().ShowWorkspaceButtons = ticked;
    Context().mainWindow.ShowWorkspaceButtons(ticked);
}

void OptionsUiPage::chkEnableScript_Click(bool ticked)
{
    Settings().UseTabs = ticked;
    Context().mainWindow.ConfigureTabs();
}

void OptionsUiPage::chkShowTabs_Click(bool ticked)
{
    Settings().MaximizedTabsOnly = ticked;
    Context().mainWindow.ConfigureTabs();
}

void OptionsUiPage::chkShowHigh_Click(bool ticked) { UiOptions::SetShowHighASCII(Context().globals, ticked); }

void OptionsUiPage::CmbReturnDataFormat_Click(int index)
{
    if (index >= 0)
        Settings().ReturnData = int16_t(UiOptions::ReturnDataOfIndex(index, Context().globals.ASCIIFormatID()));
}

void OptionsUiPage::Closing()
{
    if (txtRDPLimit->isModified())
        txtRDPLimit_Change(txtRDPLimit->text());
}

void OptionsUiPage::txtRDPLimit_Change(const QString& text)
{
    txtRDPLimit->setText(UiOptions::SetRDPLimit(Settings(), text));
}

void OptionsUiPage::cmdFontSelect_Click()
{
    UiOptions::FontSelection selection = UiOptions::FontSelection::FromSettings(Settings());
    const auto preview = [this](const QFont& font) { Context().mainWindow.PreviewScriptFont(font); };
    if (const std::optional<QFont> chosen = platform::ChooseFont(FontOf(selection), this, preview)) {
        selection.FaceName = chosen->family();
        if (chosen->pointSize() > 0)
            selection.Size = chosen->pointSize();
        selection.Bold = chosen->bold();
        selection.Italic = chosen->italic();
        selection.Store(Settings());
    }
    // After Cancel too, so that whatever the dialog showed gives way to the stored font.
    Context().mainWindow.ApplyScriptFont();
}
