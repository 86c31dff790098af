#include "frmNewParameters.h"

#include "ParameterBatchExport.h"
#include "ParameterSetFile.h"
#include "ParameterWire.h"

#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "core/SettingForms.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "editor/CommandInsertion.h"
#include "platform/FileDialog.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/WindowUnits.h"
#include "printer/LeadingNumber.h"
#include "printer/clsPrinter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const QString kReady = QStringLiteral("Ready.");
const QString kRangeCheckKey = QStringLiteral("RQLParameters_DisableRangeCheck");
constexpr int kStatusTimeMs = 5000;
// The background of a refused box: red FF, green BB, blue BB.
constexpr int32_t kRefusedColour = 0xBBBBFF;
// Set files are a few kilobytes; a larger file is no set file.
constexpr qsizetype kLargestSetFile = 1 << 20;

QPushButton* Button(const QString& caption, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

QList<QAction*> AddItems(QMenu* menu, const QStringList& captions)
{
    QList<QAction*> items;
    for (const QString& caption : captions)
        items.append(caption == u"-" ? menu->addSeparator() : menu->addAction(caption));
    return items;
}

clsSettingsSaverLoader* SettingsStore()
{
    return Globals() && Globals()->objSettings ? Globals()->objSettings->objSaverLoader.get() : nullptr;
}

platform::FileDialogRequest SetFileRequest(platform::FileDialogRequest::Kind kind, const QString& title)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filters = {{QStringLiteral("Quorvel Parameter Files"), QStringLiteral("*.pra")},
                       {QStringLiteral("All Files"), QStringLiteral("*.*")}};
    if (kind == platform::FileDialogRequest::Open)
        request.filters.insert(1, {QStringLiteral("Old Quorvel Parameter Files"), QStringLiteral("*.????param")});
    return request;
}

void Warn(const QString& text, platform::MsgIcon icon = platform::MsgIcon::Exclamation)
{
    platform::MsgBox(text, platform::MsgButtons::OK, icon);
}

} // namespace

frmNewParameters::frmNewParameters(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer,
                                   ActiveScript activeScript, int32_t openEditWindows, QWidget* parent)
    : ExchangeDialog(connection, parent),
      m_printer(std::move(printer)),
      m_activeScript(std::move(activeScript))
{
    BuildControls();
    BuildMenus();
    ConnectExchanges();
    cmdInsert->setEnabled(openEditWindows > 0);
    cmdInsertOne->setEnabled(openEditWindows > 0);
    Load(m_printer ? m_printer->ParameterSet() : QString());
}

// The boxes are destroyed after this window's own part: the focus leaving
// one of them then must not reach a window that is no longer whole.
frmNewParameters::~frmNewParameters() { QObject::disconnect(qApp, nullptr, this, nullptr); }

void frmNewParameters::BuildControls()
{
    lstParameterList = new QListWidget(this);
    lstParameterList->setMinimumWidth(280);

    frameParametersettings = new QGroupBox(QStringLiteral("Parameter Settings"), this);
    auto* tabs = new QHBoxLayout;
    auto* tabGroup = new QButtonGroup(this);
    for (const char* caption : {"Value", "List", "Binary"}) {
        auto* tab = new QPushButton(QString::fromLatin1(caption), frameParametersettings);
        tab->setCheckable(true);
        tab->setAutoDefault(false);
        tabGroup->addButton(tab, int(TabStrips.size()));
        tabs->addWidget(tab);
        TabStrips.append(tab);
    }
    tabs->addStretch(1);
    TabStrips[0]->setChecked(true);
    TabFrames = new QStackedWidget(frameParametersettings);

    auto* valueFrame = new QWidget(TabFrames);
    lblValue16 = new QLabel(QStringLiteral("Value:"), valueFrame);
    txtValue = new QLineEdit(valueFrame);
    cmbUnits = new QComboBox(valueFrame);
    lblByteValue = new QLabel(QStringLiteral("Byte Value:"), valueFrame);
    txtByteValue = new QLineEdit(valueFrame);
    auto* valueLayout = new QGridLayout(valueFrame);
    valueLayout->addWidget(lblValue16, 0, 0);
    valueLayout->addWidget(txtValue, 0, 1);
    valueLayout->addWidget(cmbUnits, 0, 2);
    valueLayout->addWidget(lblByteValue, 1, 0);
    valueLayout->addWidget(txtByteValue, 1, 1);
    valueLayout->setRowStretch(2, 1);

    auto* listFrame = new QWidget(TabFrames);
    lstList = new QListWidget(listFrame);
    (new QVBoxLayout(listFrame))->addWidget(lstList);

    auto* binaryFrame = new QWidget(TabFrames);
    Label2 = new QLabel(QStringLiteral("Bit Number:"), binaryFrame);
    cmbBinary = new QComboBox(binaryFrame);
    optBinaryState = {new QRadioButton(QStringLiteral("Off"), binaryFrame),
                      new QRadioButton(QStringLiteral("On"), binaryFrame)};
    auto* binaryLayout = new QGridLayout(binaryFrame);
    binaryLayout->addWidget(Label2, 0, 0);
    binaryLayout->addWidget(cmbBinary, 0, 1, 1, 2);
    binaryLayout->addWidget(optBinaryState[1], 1, 1);
    binaryLayout->addWidget(optBinaryState[0], 1, 2);
    binaryLayout->setRowStretch(2, 1);
    for (QWidget* frame : {valueFrame, listFrame, binaryFrame})
        TabFrames->addWidget(frame);

    Label1 = new QLabel(QStringLiteral("Parameter Description:"), frameParametersettings);
    txtDesc = new QPlainTextEdit(QStringLiteral("No description available."), frameParametersettings);
    txtDesc->setReadOnly(true);
    lblResultingText = new QLabel(QStringLiteral("Resulting Value:"), frameParametersettings);
    lblresultingvalue = new QLabel(QStringLiteral("255"), frameParametersettings);
    auto* editors = new QGridLayout(frameParametersettings);
    editors->addLayout(tabs, 0, 0, 1, 2);
    editors->addWidget(TabFrames, 1, 0, 1, 2);
    editors->addWidget(Label1, 2, 0, 1, 2);
    editors->addWidget(txtDesc, 3, 0, 1, 2);
    editors->addWidget(lblResultingText, 4, 0);
    editors->addWidget(lblresultingvalue, 4, 1);
    editors->setColumnStretch(1, 1);

    lblParmSet = new QLabel(QStringLiteral("Current Parameter Set:"), this);
    cmbSets = new QComboBox(this);

    m_commands = new QWidget(this);
    cmdRetrieveAll = Button(QStringLiteral("Retrieve All"),
                            QStringLiteral("Retrieve all parameter values from the printer"), m_commands);
    cmdRetrieveOne = Button(QStringLiteral("Retrieve One"),
                            QStringLiteral("Retrieve only the selected parameter value from the printer"), m_commands);
    cmdUploadAll =
        Button(QStringLiteral("Upload All"), QStringLiteral("Upload all parameters to the printer"), m_commands);
    cmdUploadOne = Button(QStringLiteral("Upload One"),
                          QStringLiteral("Upload only the selected parameter to the printer"), m_commands);
    cmdStoreValues =
        Button(QStringLiteral("Store Values to Flash PROM"),
               QStringLiteral("Store uploaded temporary parameters in the printer's flash PROM"), m_commands);
    CmdPrintSlip = Button(QStringLiteral("Print Self Test"), QStringLiteral("Prints a self-test page on the printer."),
                          m_commands);
    cmdSetOneDefault = Button(QStringLiteral("Set to Default"),
                              QStringLiteral("Set the currently selected parameter to its default value"), m_commands);
    cmdInsert = Button(QStringLiteral("Insert All"),
                       QStringLiteral("Inserts all the parameters in the current script."), m_commands);
    cmdInsertOne = Button(QStringLiteral("Insert One"),
                          QStringLiteral("Inserts the currently selected parameter in the script."), m_commands);
    CmdClose = Button(QStringLiteral("&Close"), QStringLiteral("Closes this interface"), this);
    auto* commands = new QGridLayout(m_commands);
    commands->setContentsMargins(0, 0, 0, 0);
    const QList<QPushButton*> pairs = {cmdRetrieveAll, cmdRetrieveOne, cmdUploadAll,   cmdUploadOne,
                                       cmdInsert,      cmdInsertOne,   cmdStoreValues, cmdSetOneDefault};
    for (int i = 0; i < pairs.size(); ++i)
        commands->addWidget(pairs[i], i / 2, i % 2);
    commands->addWidget(CmdPrintSlip, 4, 0, 1, 2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setAutoFillBackground(true);
    StatusBar1->showMessage(kReady);
    m_defaultStatusPalette = StatusBar1->palette();
    TimerStTimer = new QTimer(this);
    TimerStTimer->setSingleShot(true);
    TimerStTimer->start(kStatusTimeMs);

    auto* sets = new QHBoxLayout;
    sets->addWidget(lblParmSet);
    sets->addWidget(cmbSets, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(sets);
    left->addWidget(lstParameterList, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(frameParametersettings, 1);
    right->addWidget(m_commands);
    right->addWidget(CmdClose, 0, Qt::AlignRight);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);
    resize(760, 520);

    connect(lstParameterList, &QListWidget::currentRowChanged, this, [this] { lstParameterList_Click(); });
    connect(tabGroup, &QButtonGroup::idClicked, this, [this](int id) { TabStrips_Click(id); });
    connect(txtValue, &QLineEdit::textChanged, this, [this] { txtValue_Change(); });
    connect(txtByteValue, &QLineEdit::textChanged, this, [this] { txtByteValue_Change(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == txtValue || old == txtByteValue)
            BoxLeft(old, now);
    });
    connect(cmbUnits, &QComboBox::currentIndexChanged, this, [this] { cmbUnits_Click(); });
    connect(lstList, &QListWidget::currentRowChanged, this, [this](int row) { lstList_Click(row); });
    connect(cmbBinary, &QComboBox::currentIndexChanged, this, [this] { cmbBinary_Click(); });
    for (int32_t state = 0; state < 2; ++state)
        connect(optBinaryState[state], &QRadioButton::clicked, this, [this, state] { optBinaryState_Click(state); });
    connect(cmbSets, &QComboBox::activated, this, [this] { cmbSets_Click(); });
    connect(cmdInsertOne, &QPushButton::clicked, this, [this] { cmdInsertOne_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { ShowPopup(Mnu[1]); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(TimerStTimer, &QTimer::timeout, this, [this] { TimerStTimer_Timer(); });
}

void frmNewParameters::BuildMenus()
{
    auto* menuBar = new QMenuBar(this);
    layout()->setMenuBar(menuBar);
    Mnu.append(menuBar->addMenu(QStringLiteral("&File")));
    FileIndex = AddItems(
        Mnu[0], {QStringLiteral("&Save Parameter Settings to File..."), QStringLiteral("&Open Saved Parameter File..."),
                 QStringLiteral("Enforce Value Limits"), QStringLiteral("-"), QStringLiteral("Export &Batch File..."),
                 QStringLiteral("-"), QStringLiteral("Exit")});
    FileIndex[2]->setCheckable(true);
    for (const char* caption : {"&Insert Options", "&Upload One Options", "&Default Options"})
        Mnu.append(new QMenu(QString::fromLatin1(caption), this));
    MnuInsert = AddItems(Mnu[1], {QStringLiteral("Insert Parameters With Names"),
                                  QStringLiteral("Insert Parameters Without Names"),
                                  QStringLiteral("Insert Parameters With Single Set Command")});
    MnuUpload1 = AddItems(Mnu[2], {QStringLiteral("Upload Just This Parameter"),
                                   QStringLiteral("Upload This Parameter and the Parameter Linked To It")});
    MnuDef = AddItems(Mnu[3], {QStringLiteral("Set This Parameter to Firmware Factory Default"),
                               QStringLiteral("Set All Parameters to Firmware Factory Defaults"),
                               QStringLiteral("Set This Parameter to Customer Default"),
                               QStringLiteral("Set All Parameters to Customer Defaults"),
                               QStringLiteral("Set This Parameter to Quorvel's Default")});
    for (int32_t index = 0; index < FileIndex.size(); ++index)
        connect(FileIndex[index], &QAction::triggered, this, [this, index] { FileIndex_Click(index); });
    for (int32_t index = 0; index < MnuInsert.size(); ++index)
        connect(MnuInsert[index], &QAction::triggered, this, [this, index] { MnuInsert_Click(index); });
}

void frmNewParameters::ShowPopup(QMenu* menu)
{
    platform::PopupMenuRequest request;
    const QList<QAction*> items = menu->actions();
    for (const QAction* action : items) {
        platform::PopupMenuItem item;
        item.caption = action->text();
        item.visible = action->isVisible();
        item.enabled = action->isEnabled();
        request.items.append(item);
    }
    const int32_t chosen = platform::ShowPopupMenu(request);
    if (chosen >= 1 && chosen <= items.size() && items[chosen - 1]->isVisible() && items[chosen - 1]->isEnabled())
        items[chosen - 1]->trigger();
}

void frmNewParameters::Load(const QString& profileText)
{
    m_visibleTab = 0;
    TabFrames->setCurrentIndex(0);
    TabStrips[0]->setChecked(true);
    const clsSettingsSaverLoader* store = SettingsStore();
    m_editing.EnforceLimits =
        store && SettingForms::ParseYesNo(store->GS(kRangeCheckKey, QStringLiteral("False"))).value_or(false);
    FileIndex[2]->setChecked(m_editing.EnforceLimits);
    m_lastParameter = -1;
    CmdPrintSlip->setEnabled(true);
    MnuInsert[2]->setEnabled(true);

    if (const auto broken = m_profile.Parse(profileText))
        Warn(*broken);
    setWindowTitle(m_profile.ProfileName.isEmpty() ? QStringLiteral("Parameter Settings")
                                                   : QStringLiteral("Parameter Settings - ") + m_profile.ProfileName);
    for (const ParameterListEntry& entry : m_profile.List) {
        auto* item = new QListWidgetItem(entry.Text(), lstParameterList);
        item->setData(Qt::UserRole, entry.Number);
    }
    for (const SetDefinition& set : m_profile.Sets)
        cmbSets->addItem(set.Description);
    if (m_profile.MRXMAsciiMode)
        CmdPrintSlip->setEnabled(false);
    if (lstParameterList->count() > 0)
        lstParameterList->setCurrentRow(0);
    cmbSets->setEnabled(cmbSets->count() > 0);
    if (cmbSets->count() > 0) {
        cmbSets->setCurrentIndex(0);
        cmbSets_Click();
    }
    CmdPrintSlip->setText(m_profile.PVSSeriesMode ? QStringLiteral("Print Configuration")
                                                  : QStringLiteral("Print Self Test"));
    MnuInsert[2]->setVisible(!m_profile.PVSSeriesMode);
}

int32_t frmNewParameters::SelectedParameter() const
{
    const QListWidgetItem* item = lstParameterList->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int32_t frmNewParameters::SelectedTab() const
{
    for (int32_t tab = 0; tab < TabStrips.size(); ++tab)
        if (TabStrips[tab]->isChecked())
            return tab;
    return 0;
}

int32_t frmNewParameters::SelectedUnit() const { return cmbUnits->currentData().toInt(); }

void frmNewParameters::lstParameterList_Click()
{
    const int32_t number = SelectedParameter();
    if (m_updateDisabled || number < 0)
        return;
    if (m_lastParameter != -1) {
        ParameterDefinition& last = m_profile.Parameters.at(size_t(m_lastParameter));
        last.ViewTab = int16_t(SelectedTab());
        if (last.HasUnits)
            last.SelectedUnit = cmbUnits->currentIndex();
        if (last.IsBinary)
            last.SelectedBit = cmbBinary->currentIndex();
    }
    const ParameterDefinition& parameter = m_profile.Parameter(number);
    TabStrips[1]->setEnabled(false);
    TabStrips[2]->setEnabled(false);
    const bool settable = !parameter.NoSet;
    cmdSetOneDefault->setVisible(settable);
    cmdUploadOne->setEnabled(settable);
    cmdInsertOne->setEnabled(settable);
    txtValue->setReadOnly(!settable);
    lblByteValue->setVisible(settable);
    txtByteValue->setVisible(settable);

    if (parameter.IsBinary) {
        TabStrips[2]->setEnabled(true);
        cmbBinary->clear();
        for (int32_t bit = 0; bit < int32_t(parameter.BitNames.size()); ++bit)
            if (!parameter.BitNames.at(size_t(bit)).isEmpty())
                cmbBinary->addItem(parameter.BitNames.at(size_t(bit)), bit);
        cmbBinary->setCurrentIndex(cmbBinary->count() > 0 ? 0 : -1);
    }
    if (parameter.IsList) {
        TabStrips[1]->setEnabled(true);
        const QSignalBlocker quiet(lstList);
        lstList->clear();
        for (qsizetype entry = 1; entry < parameter.ListTexts.size() && entry < parameter.ListValues.size(); ++entry) {
            auto* item = new QListWidgetItem(parameter.ListTexts.at(entry), lstList);
            item->setData(Qt::UserRole, printer::LeadingValue(parameter.ListValues.at(entry)));
        }
        lstList->setCurrentRow(-1);
        for (int row = 0; row < lstList->count(); ++row)
            if (lstList->item(row)->data(Qt::UserRole).toDouble() == m_values.at(size_t(number))) {
                lstList->setCurrentRow(row);
                break;
            }
    }
    // The Value tab is off while it takes over, so that it shows without a refresh of its own.
    TabStrips[0]->setEnabled(false);
    const int32_t shown = SelectedTab();
    if (shown != 0 && !TabStrips[shown]->isEnabled())
        SelectTab(0);
    TabStrips[0]->setEnabled(true);

    txtDesc->setPlainText(parameter.Description);
    DisableUpdate();
    cmbUnits->clear();
    cmbUnits->setVisible(parameter.HasUnits);
    if (parameter.HasUnits && parameter.Units.size() > 1) {
        for (qsizetype unit = 1; unit < parameter.Units.size(); ++unit)
            cmbUnits->addItem(parameter.Units.at(unit).UnitName, int(unit));
        cmbUnits->setCurrentIndex(0);
    }
    EnableUpdate();

    m_lastParameter = int16_t(number);
    UpdateValues(false);
    if (parameter.ViewTab >= 0 && parameter.ViewTab < TabStrips.size()) {
        SelectTab(parameter.ViewTab);
        if (parameter.HasUnits && parameter.SelectedUnit < cmbUnits->count())
            cmbUnits->setCurrentIndex(parameter.SelectedUnit);
        if (parameter.IsBinary && parameter.SelectedBit < cmbBinary->count())
            cmbBinary->setCurrentIndex(parameter.SelectedBit);
    }
}

void frmNewParameters::SelectTab(int32_t index)
{
    TabStrips[index]->setChecked(true);
    TabStrips_Click(index);
}

void frmNewParameters::TabStrips_Click(int32_t index)
{
    if (index == m_visibleTab)
        return;
    TabFrames->setCurrentIndex(index);
    m_visibleTab = int16_t(index);
    if (TabStrips[index]->isEnabled())
        UpdateValues(false);
}

void frmNewParameters::UpdateValues(bool Force)
{
    const int32_t number = SelectedParameter();
    if (number < 0 || number != m_lastParameter)
        return;
    const ParameterDefinition& parameter = m_profile.Parameter(number);
    const ParameterView view = m_editing.View(number, SelectedUnit());
    switch (SelectedTab()) {
    case 0: {
        DisableUpdate();
        if (Force || printer::LeadingValue(txtByteValue->text()) != view.Byte)
            txtByteValue->setText(ParameterWire::Decimal(view.Byte));
        lblresultingvalue->setText(ParameterWire::Decimal(view.Resulting));
        txtValue->setEnabled(false);
        if (parameter.HasUnits || Force || printer::LeadingValue(txtValue->text()) != view.Shown)
            txtValue->setText(ParameterWire::Decimal(view.Shown));
        txtValue->setEnabled(true);
        EnableUpdate();
        break;
    }
    case 1:
        if (parameter.IsList)
            for (int row = 0; row < lstList->count(); ++row)
                if (lstList->item(row)->data(Qt::UserRole).toDouble() == view.Byte) {
                    const QSignalBlocker quiet(lstList);
                    lstList->setCurrentRow(row);
                    break;
                }
        break;
    default:
        if (parameter.IsBinary && cmbBinary->currentIndex() >= 0) {
            const int32_t bit = cmbBinary->currentData().toInt();
            const auto whole = int64_t(std::nearbyint(view.Byte));
            optBinaryState[((whole >> bit) & 1) != 0 ? 1 : 0]->setChecked(true);
        }
        break;
    }
}

void frmNewParameters::txtValue_Change()
{
    const int32_t number = SelectedParameter();
    if (!txtValue->isEnabled() || m_updateDisabled || number < 0)
        return;
    const ParameterEditing::ValueTyped typed = m_editing.TypeValue(number, txtValue->text(), SelectedUnit());
    if (typed.Refused) {
        ShowBalloon(txtValue, *typed.Refused);
        return;
    }
    lblresultingvalue->setText(typed.ResultingText);
    DisableUpdate();
    txtByteValue->setText(typed.ByteText);
    EnableUpdate();
    HideBallons();
}

void frmNewParameters::txtByteValue_Change()
{
    const int32_t number = SelectedParameter();
    if (!txtByteValue->isEnabled() || m_updateDisabled || number < 0)
        return;
    const ParameterEditing::ByteTyped typed = m_editing.TypeByte(number, txtByteValue->text());
    if (typed.Refused) {
        ShowBalloon(txtByteValue, *typed.Refused);
    } else {
        HideBallons();
        UpdateValues(false);
    }
    if (typed.KeepFocus && isVisible())
        txtByteValue->setFocus();
}

void frmNewParameters::BoxLeft(QWidget* box, QWidget* next)
{
    if (next != lstParameterList)
        UpdateValues(true);
    box->setPalette(palette());
}

void frmNewParameters::cmbUnits_Click()
{
    const int32_t number = SelectedParameter();
    if (m_updateDisabled || number < 0 || cmbUnits->currentIndex() < 0)
        return;
    const double raw = printer::LeadingValue(lblresultingvalue->text());
    txtValue->setEnabled(false);
    txtValue->setText(
        ParameterWire::Decimal(std::nearbyint(raw / m_editing.UnitFactor(number, SelectedUnit()) * 100.0) / 100.0));
    txtValue->setEnabled(true);
    UpdateValues(false);
}

void frmNewParameters::lstList_Click(int row)
{
    const int32_t number = SelectedParameter();
    if (row < 0 || number < 0)
        return;
    const double value = lstList->item(row)->data(Qt::UserRole).toDouble();
    m_editing.PickListValue(number, value);
    lblresultingvalue->setText(ParameterWire::Decimal(value));
}

void frmNewParameters::cmbBinary_Click() { UpdateValues(false); }

void frmNewParameters::optBinaryState_Click(int32_t index)
{
    const int32_t number = SelectedParameter();
    if (number < 0 || cmbBinary->currentIndex() < 0)
        return;
    m_editing.SetBitState(number, cmbBinary->currentData().toInt(), index == 1);
    lblresultingvalue->setText(ParameterWire::Decimal(m_values.at(size_t(number))));
}

void frmNewParameters::cmbSets_Click()
{
    const int index = cmbSets->currentIndex();
    if (index < 0 || index >= m_profile.Sets.size())
        return;
    m_editing.ApplySet(m_profile.Sets.at(index));
    UpdateValues(false);
}

void frmNewParameters::ShowBalloon(QLineEdit* box, const Balloon& balloon)
{
    (box == txtValue ? ValueBalloonShown : ByteBalloonShown) = true;
    (box == txtValue ? ValueBalloon : ByteBalloon) = balloon;
    if (balloon.Paint) {
        QPalette refused = box->palette();
        refused.setColor(QPalette::Base, platform::ColorFromStored(kRefusedColour, refused));
        box->setPalette(refused);
    }
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())),
                       QStringLiteral("<b>") + balloon.Title.toHtmlEscaped() + QStringLiteral("</b><br>") +
                           balloon.Text.toHtmlEscaped(),
                       box);
}

void frmNewParameters::HideBallons()
{
    for (auto [box, shown] : {std::pair{txtValue, &ValueBalloonShown}, std::pair{txtByteValue, &ByteBalloonShown}}) {
        if (!*shown)
            continue;
        box->setPalette(palette());
        QToolTip::hideText();
        *shown = false;
    }
}

void frmNewParameters::SetStatusText(const QString& text) { StatusBar1->showMessage(text); }

QString frmNewParameters::StatusText() const { return StatusBar1->currentMessage(); }

void frmNewParameters::ShowStatusColour(int32_t Colour)
{
    QPalette painted = m_defaultStatusPalette;
    painted.setColor(QPalette::Window, platform::ColorFromStored(Colour, m_defaultStatusPalette));
    StatusBar1->setPalette(painted);
    TimerStTimer->stop();
    TimerStTimer->start(kStatusTimeMs);
}

void frmNewParameters::TimerStTimer_Timer()
{
    SetStatusText(kReady);
    TimerStTimer->stop();
    StatusBar1->setPalette(m_defaultStatusPalette);
}

void frmNewParameters::SetControlsEnabled(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(m_commands), static_cast<QWidget*>(lstParameterList),
                             static_cast<QWidget*>(frameParametersettings), static_cast<QWidget*>(Mnu[0])})
        control->setEnabled(enabled);
    cmbSets->setEnabled(enabled && cmbSets->count() > 0);
}

void frmNewParameters::done(int result)
{
    if (clsSettingsSaverLoader* store = SettingsStore())
        store->SS(kRangeCheckKey, SettingForms::Boolean::ToText(m_editing.EnforceLimits));
    ExchangeDialog::done(result);
}

void frmNewParameters::FileIndex_Click(int32_t index)
{
    switch (index) {
    case 0:
        SaveSetFile();
        break;
    case 1:
        OpenSetFile();
        break;
    case 2:
        m_editing.EnforceLimits = !m_editing.EnforceLimits;
        FileIndex[2]->setChecked(m_editing.EnforceLimits);
        UpdateValues(false);
        break;
    case 4:
        ExportBatchFile();
        break;
    case 6:
        close();
        break;
    default:
        break;
    }
}

void frmNewParameters::cmdInsertOne_Click()
{
    const int32_t number = SelectedParameter();
    if (number >= 0)
        Insert(ParameterCommands::InsertOne(m_profile, m_values, number));
}

void frmNewParameters::MnuInsert_Click(int32_t index)
{
    Insert(ParameterCommands::InsertAll(m_profile, m_values, ParameterCommands::InsertForm(index)));
}

void frmNewParameters::Insert(const ParameterCommands::ScriptText& text)
{
    QPlainTextEdit* script = m_activeScript ? m_activeScript() : nullptr;
    if (!script)
        return;
    if (text.Refused) {
        Warn(*text.Refused);
        return;
    }
    InsertCommandText(*script, text.Text);
}

void frmNewParameters::SaveSetFile()
{
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(
        SetFileRequest(platform::FileDialogRequest::Save, QStringLiteral("Save settings File")));
    if (!answer.accepted)
        return;
    const QString fileName = ParameterSetFile::WithExtension(answer.fileName);
    const auto defaultText = [] {
        return QStringLiteral("Saved Parameter Settings ") +
               QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    };
    QString description = platform::InputBox(
        {QStringLiteral("Please enter a description for this parameter set."), QString(), defaultText()});
    if (description.isEmpty())
        description = defaultText();
    if (mdlFileFunctions::WriteWholeFile(fileName, ParameterSetFile::Write(m_profile, m_values, description)) != 0)
        Warn(QStringLiteral("Error saving file '") + fileName + QStringLiteral("'."), platform::MsgIcon::Critical);
}

void frmNewParameters::OpenSetFile()
{
    const platform::FileDialogAnswer answer = platform::GetOpenFileName(
        SetFileRequest(platform::FileDialogRequest::Open, QStringLiteral("Open settings File")));
    if (!answer.accepted)
        return;
    const QString openError = QStringLiteral("Error opening file '") + answer.fileName + QStringLiteral("'.");
    QByteArray file;
    QString failure;
    if (mdlFileFunctions::ReadWholeFile(answer.fileName, kLargestSetFile, file, failure) != 0) {
        Warn(openError + QLatin1Char(' ') + failure + QLatin1Char('.'), platform::MsgIcon::Critical);
        return;
    }
    if (answer.filterIndex == 2) {
        const auto set = ParameterSetFile::ReadOlderFile(file);
        if (!set) {
            Warn(openError, platform::MsgIcon::Critical);
            return;
        }
        AppendSets({*set});
        return;
    }
    const ParameterSetFile::ReadResult read = ParameterSetFile::Read(file);
    if (read.Damage) {
        Warn(QStringLiteral("This parameter set file is damaged (") + *read.Damage +
                 QStringLiteral("). No parameter sets were loaded."),
             platform::MsgIcon::Critical);
        return;
    }
    switch (ParameterSetFile::Check(read.File, m_profile.PrinterNumber)) {
    case ParameterSetFile::Verdict::NoHeader:
        Warn(QStringLiteral("This file does not appear to be a parameter set file (the header was missing or bad). No "
                            "parameter sets were loaded."));
        return;
    case ParameterSetFile::Verdict::NoSets:
        Warn(QStringLiteral("No parameter sets were found in the file. If you are trying to load a parameter set from "
                            "an older version of the Quorvel, be sure to select the format from the pull down list "
                            "before opening."));
        return;
    case ParameterSetFile::Verdict::OtherPrinter:
        if (platform::MsgBox(QStringLiteral("This parameter set file was not designed for this printer, it was "
                                            "designed for a ") +
                                 read.File.PrinterName +
                                 QStringLiteral(" (GUID mismatch). Do you want to load it anyway?"),
                             platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question) != platform::vbYes)
            return;
        break;
    case ParameterSetFile::Verdict::Load:
        break;
    }
    if (read.File.Sets.size() > 1)
        Warn(QStringLiteral("Multiple parameter sets were present in this file. The first one in the set will be the "
                            "one loaded. Any additional sets will be available from the pull down list."));
    AppendSets(read.File.Sets);
}

void frmNewParameters::AppendSets(const QList<SetDefinition>& sets)
{
    const qsizetype first = m_profile.Sets.size();
    for (const SetDefinition& set : sets) {
        m_profile.Sets.append(set);
        cmbSets->addItem(set.Description);
    }
    cmbSets->setEnabled(true);
    cmbSets->setCurrentIndex(int(first));
    cmbSets_Click();
}

void frmNewParameters::ExportBatchFile()
{
    if (!ParameterBatchExport::ConnectionAllowed(Connection().CurrentInterface())) {
        Warn(QStringLiteral("You can only export a batch file if you are currently connected to a printer via the "
                            "serial or parallel interface."),
             platform::MsgIcon::None);
        return;
    }
    Warn(QStringLiteral("When exporting a batch file, the port data is sent to will be generated based on current "
                        "settings. A file named data.dat will contain the actual bytes to send to the printer.") +
             QStringLiteral("\r\n\r\n") + ParameterBatchExport::kFormsNotice,
         platform::MsgIcon::Information);
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(ParameterBatchExport::CommandFileRequest());
    if (!answer.accepted)
        return;
    using ParameterBatchExport::Form;
    const QString port = Connection().CommSettings->TransmitPort();
    const Form form = ParameterBatchExport::FormOf(answer);
    const auto line =
        form == Form::PosixShell ? ParameterBatchExport::ShellCommand(port) : ParameterBatchExport::CommandLine(port);
    if (!line) {
        Warn(ParameterBatchExport::PortRefusal(form, port));
        return;
    }
    const ParameterBatchExport::Data data = ParameterBatchExport::DataBytes(m_profile, m_values);
    if (data.Refused) {
        Warn(*data.Refused);
        return;
    }
    const QString dataFile = ParameterBatchExport::DataFileOf(answer.fileName);
    if (!ParameterBatchExport::MayWriteDataFile(dataFile))
        return;
    if (const auto failure = ParameterBatchExport::Export(answer.fileName, *line, data.Bytes)) {
        Warn(*failure, platform::MsgIcon::Critical);
        return;
    }
    Warn(QStringLiteral("Export to '") + answer.fileName + QStringLiteral("' and '") + dataFile +
             QStringLiteral("' complete."),
         platform::MsgIcon::Information);
}
