#include "frmParameters.h"

#include "FixedParameterTransfer.h"
#include "ParameterBatchExport.h"

#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "printer/FixedParameterFiles.h"
#include "printer/clsPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FixedParameterTable;

namespace {

QPushButton* Button(const QString& caption, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    return button;
}

platform::FileDialogRequest SettingsFileRequest(platform::FileDialogRequest::Kind kind, const QString& title)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filters = {{QStringLiteral("MRX 6800 Parameter Settings"), QStringLiteral("*.6800param")},
                       {QStringLiteral("All Files"), QStringLiteral("*.*")}};
    return request;
}

void ShowError(const QString& text) { platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical); }

} // namespace

frmParameters::frmParameters(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer,
                             const QString& printerName, ScriptInsert insert, QWidget* parent)
    : ExchangeDialog(connection, parent),
      m_printer(std::move(printer)),
      m_printerName(printerName),
      m_insert(std::move(insert))
{
    lstParams = new QListWidget(this);
    chk6800NewFirmware = new QCheckBox(QStringLiteral("Firmware newer than v2.5?"), this);
    auto* Frame1 = new QGroupBox(this);
    lblCurrentValue = new QLabel(Frame1);
    QFont bold = lblCurrentValue->font();
    bold.setBold(true);
    lblCurrentValue->setFont(bold);
    txtNewValue = new QLineEdit(Frame1);
    txtNewValue->setMaxLength(3);
    cboNewValue = new QComboBox(Frame1);
    frameNewValue = new QGroupBox(Frame1);
    frameNewValue->setFlat(true);
    auto* bits = new QGridLayout(frameNewValue);
    for (int bit = 0; bit < 8; ++bit) {
        auto* box = new QCheckBox(QStringLiteral("Bit %1").arg(bit + 1), frameNewValue);
        bits->addWidget(box, bit / 4, bit % 4);
        connect(box, &QCheckBox::clicked, this, [this, bit] { chkBit_Click(bit); });
        chkBit.append(box);
    }
    auto* FrmPsummary = new QGroupBox(QStringLiteral("Parameter Summary"), Frame1);
    auto* lbsum = new QLabel(QStringLiteral("No summary available."), FrmPsummary);
    (new QVBoxLayout(FrmPsummary))->addWidget(lbsum);
    cmdUploadAll = Button(QStringLiteral("Upload All"), QStringLiteral("Upload all parameters to the printer"), Frame1);
    cmdRetrieveAll = Button(QStringLiteral("Retrieve All"),
                            QStringLiteral("Retrieve all parameter values from the printer"), Frame1);
    cmdSetOneDefault = Button(QStringLiteral("Set One Default"),
                              QStringLiteral("Set the currently selected parameter to its default value"), Frame1);
    cmdSetOneDefault->setEnabled(false);
    cmdSetAllDefault =
        Button(QStringLiteral("Set All Default"), QStringLiteral("Set all parameters to their default values"), Frame1);
    cmdInsert = new QPushButton(QStringLiteral("Insert in Data Window as Command"), Frame1);
    cmdExportAsFile = new QPushButton(QStringLiteral("Export Batch"), Frame1);

    auto* right = new QGridLayout(Frame1);
    right->addWidget(new QLabel(QStringLiteral("Current Byte Value:"), Frame1), 0, 0);
    right->addWidget(lblCurrentValue, 0, 1);
    right->addWidget(new QLabel(QStringLiteral("New Value:"), Frame1), 1, 0);
    auto* editors = new QHBoxLayout;
    editors->addWidget(txtNewValue);
    editors->addWidget(cboNewValue, 1);
    right->addLayout(editors, 1, 1);
    right->addWidget(frameNewValue, 2, 0, 1, 2);
    right->addWidget(FrmPsummary, 3, 0, 1, 2);
    right->setRowStretch(3, 1);
    right->addWidget(cmdUploadAll, 4, 0);
    right->addWidget(cmdRetrieveAll, 4, 1);
    right->addWidget(cmdSetOneDefault, 5, 0);
    right->addWidget(cmdSetAllDefault, 5, 1);
    right->addWidget(cmdInsert, 6, 0, 1, 2);
    right->addWidget(cmdExportAsFile, 7, 0, 1, 2, Qt::AlignHCenter);
    auto* left = new QVBoxLayout;
    left->addWidget(lstParams, 1);
    left->addWidget(chk6800NewFirmware);
    auto* layout = new QHBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(left, 1);
    layout->addWidget(Frame1, 1);
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    fileIndex = {file->addAction(QStringLiteral("&Open Settings File...")),
                 file->addAction(QStringLiteral("&Save Settings File..."))};

    connect(fileIndex[0], &QAction::triggered, this, &frmParameters::OpenSettingsFile);
    connect(fileIndex[1], &QAction::triggered, this, &frmParameters::SaveSettingsFile);
    connect(lstParams, &QListWidget::itemSelectionChanged, this, &frmParameters::lstParams_Click);
    connect(chk6800NewFirmware, &QCheckBox::clicked, this, [this](bool ticked) { Load6800_ListBox(!ticked); });
    connect(cboNewValue, &QComboBox::activated, this, &frmParameters::cboNewValue_Click);
    connect(txtNewValue, &QLineEdit::editingFinished, this, &frmParameters::txtNewValue_Validate);
    connect(cmdSetOneDefault, &QPushButton::clicked, this, &frmParameters::cmdSetOneDefault_Click);
    connect(cmdSetAllDefault, &QPushButton::clicked, this, &frmParameters::Load);
    connect(cmdInsert, &QPushButton::clicked, this, &frmParameters::cmdInsert_Click);
    connect(cmdRetrieveAll, &QPushButton::clicked, this, &frmParameters::cmdRetrieveAll_Click);
    connect(cmdUploadAll, &QPushButton::clicked, this, &frmParameters::cmdUploadAll_Click);
    connect(cmdExportAsFile, &QPushButton::clicked, this, &frmParameters::cmdExportAsFile_Click);
    resize(640, 480);
    Load();
}

void frmParameters::Load()
{
    setWindowTitle(QStringLiteral("Parameter Settings - ") + m_printerName);
    m_state.Load();
    m_family = m_printer && m_printer->LegacyInterfaceEnum() == kFamily;
    lstParams->setVisible(m_family);
    chk6800NewFirmware->setVisible(m_family);
    SetControlsEnabled(true);
    if (!m_family) {
        txtNewValue->hide();
        cboNewValue->hide();
        frameNewValue->hide();
        return;
    }
    chk6800NewFirmware->setChecked(false);
    Load6800_ListBox(true);
    lstParams->setCurrentRow(0);
}

void frmParameters::SetControlsEnabled(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(cmdUploadAll), static_cast<QWidget*>(cmdRetrieveAll),
                             static_cast<QWidget*>(cmdSetAllDefault), static_cast<QWidget*>(cmdInsert),
                             static_cast<QWidget*>(cmdExportAsFile), static_cast<QWidget*>(lstParams)})
        control->setEnabled(enabled && m_family);
    for (QAction* item : fileIndex)
        item->setEnabled(enabled && m_family);
    cmdSetOneDefault->setEnabled(enabled && m_family && Selected() != 0);
}

int32_t frmParameters::Selected() const
{
    const QListWidgetItem* item = lstParams->currentItem();
    return item && item->isSelected() ? NumberOf(item->text()) : 0;
}

void frmParameters::Load6800_ListBox(bool oldFirmware)
{
    m_state.SetNewFirmware(!oldFirmware);
    const QSignalBlocker quiet(lstParams);
    lstParams->clear();
    lstParams->addItems(Entries(!oldFirmware));
    lstParams->setCurrentRow(-1);
}

void frmParameters::lstParams_Click()
{
    const int32_t number = Selected();
    if (number == 0)
        return;
    lblCurrentValue->clear();
    Change6800NewValues(number);
    cmdSetOneDefault->setEnabled(true);
}

void frmParameters::Change6800NewValues(int32_t number)
{
    m_filling = true;
    cboNewValue->clear();
    const Kind kind = KindOf(number);
    txtNewValue->setVisible(kind == Kind::Typed || kind == Kind::Bits);
    frameNewValue->setVisible(kind == Kind::Bits);
    cboNewValue->setVisible(kind == Kind::List || kind == Kind::None);
    if (kind == Kind::List) {
        for (const ListEntry& entry : ValueList(number))
            cboNewValue->addItem(entry.Text, int(entry.Value));
        cboNewValue->setCurrentIndex(*m_state.ShowListParameter(number));
        lblCurrentValue->setText(QString::number(m_state.Value(number)));
    } else if (kind == Kind::Typed) {
        txtNewValue->setText(FixedText(number).value_or(QString::number(m_state.Value(number))));
        lblCurrentValue->setText(QString::number(m_state.Value(number)));
    } else if (kind == Kind::Bits) {
        ShowBits(number);
        ShowByte(number);
    }
    m_filling = false;
}

void frmParameters::ShowBits(int32_t number)
{
    for (int bit = 0; bit < 8; ++bit) {
        const bool set = (m_state.Value(number) >> bit) & 1;
        chkBit[bit]->setVisible(BitShown(number, bit));
        chkBit[bit]->setChecked(set);
        chkBit[bit]->setText(BitCaption(number, bit, set));
    }
}

void frmParameters::ShowByte(int32_t number)
{
    txtNewValue->setText(QString::number(m_state.Value(number)));
    lblCurrentValue->setText(QString::number(m_state.Value(number)));
}

int32_t frmParameters::FindByItemData(int32_t itemData) const
{
    const int index = cboNewValue->findData(int(itemData));
    return index < 0 ? 0 : index;
}

void frmParameters::cboNewValue_Click(int index)
{
    const int32_t number = Selected();
    if (m_filling || number == 0)
        return;
    m_state.Pick(number, index);
    lblCurrentValue->setText(QString::number(m_state.Value(number)));
}

void frmParameters::chkBit_Click(int bit)
{
    const int32_t number = Selected();
    if (m_filling || KindOf(number) != Kind::Bits)
        return;
    uint8_t boxes = 0;
    for (int box = 0; box < 8; ++box)
        if (chkBit[box]->isChecked())
            boxes |= uint8_t(1u << box);
    m_state.SetBits(number, boxes);
    chkBit[bit]->setText(BitCaption(number, bit, chkBit[bit]->isChecked()));
    ShowByte(number);
}

void frmParameters::txtNewValue_Validate()
{
    const int32_t number = Selected();
    if (m_filling || m_validating || number == 0 || !txtNewValue->isVisible())
        return;
    m_validating = true;
    if (const auto refused = m_state.Type(number, txtNewValue->text())) {
        ShowError(*refused);
        if (const auto fixed = FixedText(number)) {
            txtNewValue->setText(*fixed);
            lblCurrentValue->setText(QString::number(m_state.Value(number)));
        }
        txtNewValue->setFocus();
        txtNewValue->selectAll();
    } else {
        lstParams_Click();
    }
    m_validating = false;
}

void frmParameters::cmdSetOneDefault_Click()
{
    const int32_t number = Selected();
    if (number == 0)
        return;
    m_state.SetOneDefault(number);
    lstParams_Click();
    txtNewValue_Validate();
}

void frmParameters::cmdInsert_Click()
{
    if (!m_insert || !m_insert(FixedParameterFiles::ScriptCommand(m_state.bytCurrentValues(), m_state.ListedCount())))
        return;
    platform::MsgBox(QStringLiteral("The ") + m_printerName +
                         QStringLiteral(" automatically writes parameter settings to the flash PROM. No insertion of "
                                        "a Store Values to Flash PROM command is necessary."),
                     platform::MsgButtons::OK, platform::MsgIcon::Information);
}

void frmParameters::cmdRetrieveAll_Click()
{
    if (!Connection().bolCheckReadReady(false))
        return;
    Exchange([this] {
        const auto retrieved = FixedParameterTransfer::RetrieveAll(Connection(), m_state);
        if (retrieved == FixedParameterTransfer::Retrieved::ShortReply)
            platform::MsgBox(QStringLiteral("The printer did not send all %1 parameter values; nothing was changed.")
                                 .arg(m_state.ListedCount()),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    });
    lstParams_Click();
}

void frmParameters::cmdUploadAll_Click()
{
    Exchange([this] {
        if (!FixedParameterTransfer::UploadAll(Connection(), m_state))
            return;
        platform::MsgBox(QStringLiteral("Please wait for the presenter motor to spin, then click OK."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
        FixedParameterTransfer::FollowBaudRate(Connection(), m_state);
    });
}

void frmParameters::cmdExportAsFile_Click()
{
    platform::MsgBox(QStringLiteral("When exporting a batch file, the currently selected port will be used to transmit "
                                    "the generated data to.. A file named data.dat will contain the actual bytes to "
                                    "send to the printer. In order for this operation to function correctly, please "
                                    "make sure you have a serial or parallel port selected.") +
                         QStringLiteral("\r\n\r\n") + ParameterBatchExport::kFormsNotice,
                     platform::MsgButtons::OK, platform::MsgIcon::Information);
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(ParameterBatchExport::CommandFileRequest());
    if (!answer.accepted)
        return;
    const QString dataFile = ParameterBatchExport::DataFileOf(answer.fileName);
    if (!ParameterBatchExport::MayWriteDataFile(dataFile))
        return;
    if (const auto failure =
            FixedParameterTransfer::ExportBatch(answer.fileName, Connection().CommSettings->TransmitPort(), m_state,
                                                ParameterBatchExport::FormOf(answer))) {
        ShowError(*failure);
        return;
    }
    platform::MsgBox(QStringLiteral("Export to '") + answer.fileName + QStringLiteral("' and '") + dataFile +
                         QStringLiteral("' complete."),
                     platform::MsgButtons::OK, platform::MsgIcon::Information);
}

void frmParameters::SaveSettingsFile()
{
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(
        SettingsFileRequest(platform::FileDialogRequest::Save, QStringLiteral("Save Settings File")));
    if (!answer.accepted)
        return;
    const QByteArray file =
        FixedParameterFiles::SettingsFile(m_printerName, m_state.bytCurrentValues(), m_state.intNewValues());
    if (mdlFileFunctions::WriteWholeFile(answer.fileName, file) != 0) {
        ShowError(QStringLiteral("Error saving file '") + answer.fileName + QLatin1Char('\''));
        return;
    }
    ShowFileCaption(answer.fileName);
}

void frmParameters::OpenSettingsFile()
{
    const platform::FileDialogAnswer answer = platform::GetOpenFileName(
        SettingsFileRequest(platform::FileDialogRequest::Open, QStringLiteral("Open settings File")));
    if (!answer.accepted)
        return;
    QFile file(answer.fileName);
    FixedParameterTable::Bytes values{};
    FixedParameterState::Choices choices{};
    const auto result =
        platform::OpenRegularFile(file) == platform::RegularFileOpen::Opened
            ? FixedParameterFiles::ReadSettingsFile(file.read(64 * 1024), m_printerName, values, choices)
            : FixedParameterFiles::ReadResult::Damaged;
    if (result == FixedParameterFiles::ReadResult::OtherPrinter) {
        ShowError(QStringLiteral("Not a valid ") + m_printerName + QStringLiteral(" parameter file."));
        return;
    }
    if (result == FixedParameterFiles::ReadResult::Damaged) {
        ShowError(QStringLiteral("Error opening file '") + answer.fileName + QLatin1Char('\''));
        return;
    }
    m_state.Replace(values, choices);
    ShowFileCaption(answer.fileName);
    lstParams_Click();
}

void frmParameters::ShowFileCaption(const QString& fileName)
{
    setWindowTitle(QStringLiteral("Parameter Settings - ") + m_printerName + QStringLiteral(" - ") +
                   QFileInfo(fileName).fileName());
}
