#include "FrmTestFont.h"

#include "FontDocument.h"
#include "HvfFile.h"
#include "NamedWidget.h"
#include "platform/DevicePortIO.h"
#include "platform/MessageBox.h"
#include "platform/PortDevices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString WaitForMotor = QStringLiteral("Please wait for the presenter motor to spin.");

QComboBox* List(const char* name, const QStringList& entries, const QString& chosen, QWidget* parent)
{
    auto* list = Named(new QComboBox(parent), name);
    list->addItems(entries);
    list->setCurrentText(chosen);
    return list;
}

} // namespace

FrmTestFont::FrmTestFont(FontDocument& font, QWidget* parent)
    : QDialog(parent),
      Opt68(Named(new QRadioButton(QStringLiteral("MRX 68XX"), this), "Opt68")),
      opt3410(Named(new QRadioButton(QStringLiteral("MRX 3410"), this), "opt3410")),
      Opt3430(Named(new QRadioButton(QStringLiteral("MRX 3430"), this), "Opt3430")),
      Opt8k(Named(new QRadioButton(QStringLiteral("MRX 8100/9300"), this), "Opt8k")),
      ChkSlow(Named(new QCheckBox(QStringLiteral("Highest Quality"), this), "ChkSlow")),
      OptPara(Named(new QRadioButton(QStringLiteral("Parallel Communication"), this), "OptPara")),
      OptSer(Named(new QRadioButton(QStringLiteral("Serial Communcation"), this), "OptSer")),
      cmbPorts(Named(new QComboBox(this), "cmbPorts")),
      cmbBaud(List("cmbBaud",
                   {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                    QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")},
                   QStringLiteral("9600"), this)),
      CmbHands(List("CmbHands", {QStringLiteral("None"), QStringLiteral("XON/XOFF"), QStringLiteral("Hardware")},
                    QStringLiteral("XON/XOFF"), this)),
      CMBParity(List("CMBParity", {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even")},
                     QStringLiteral("None"), this)),
      CmbDataBits(List("CmbDataBits", {QStringLiteral("7"), QStringLiteral("8")}, QStringLiteral("8"), this)),
      txtFreeFont(Named(new QLineEdit(QStringLiteral("0"), this), "txtFreeFont")),
      BtnFindFree(Named(new QPushButton(QStringLiteral("Find Position"), this), "BtnFindFree")),
      progress(new QProgressBar(this)),
      m_font(font),
      IO1(new platform::DevicePortIO(this)),
      m_test(*IO1)
{
    setWindowTitle(QStringLiteral("Test font in printer"));
    // A device node or a network printer's address may be typed in as well.
    cmbPorts->setEditable(true);
    cmbPorts->setMinimumWidth(180);
    progress->hide();

    auto* models = new QGroupBox(QStringLiteral("Printer Model"), this);
    auto* modelLayout = new QVBoxLayout(models);
    for (QRadioButton* model : {Opt68, opt3410, Opt3430, Opt8k})
        modelLayout->addWidget(model);
    modelLayout->addWidget(ChkSlow);

    auto* settings = new QGroupBox(QStringLiteral("Communcation  Settings"), this);
    auto* settingsForm = new QFormLayout(settings);
    settingsForm->addRow(OptPara);
    settingsForm->addRow(OptSer);
    settingsForm->addRow(QStringLiteral("Port:"), cmbPorts);
    settingsForm->addRow(QStringLiteral("Baud:"), cmbBaud);
    settingsForm->addRow(QStringLiteral("Handshaking:"), CmbHands);
    settingsForm->addRow(QStringLiteral("Parity:"), CMBParity);
    settingsForm->addRow(QStringLiteral("Data Bits:"), CmbDataBits);

    auto* slot = new QHBoxLayout;
    slot->addWidget(txtFreeFont);
    slot->addWidget(BtnFindFree);
    slot->addWidget(progress);
    auto* slotForm = new QFormLayout;
    slotForm->addRow(QStringLiteral("New font will be in pos:"), slot);

    auto* commands = new QGridLayout;
    const std::pair<const char*, const char*> buttons[] = {
        {"BtnUL", "Upload the Font"}, {"BtnParTest", "Paragraph Test"}, {"BtnAscii", "Complete ASCII Set"},
        {"BtnEraseAll", "Erase All"}, {"BtnErase4", "Erase 4-7"},       {"BtnExit", "&Exit"}};
    QList<QPushButton*> made;
    for (const auto& [name, caption] : buttons) {
        made << Named(new QPushButton(QString::fromLatin1(caption), this), name);
        commands->addWidget(made.last(), int(made.size() - 1) / 3, int(made.size() - 1) % 3);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(models);
    top->addWidget(settings);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(slotForm);
    layout->addLayout(commands);

    connect(BtnFindFree, &QPushButton::clicked, this, &FrmTestFont::BtnFindFree_Click);
    connect(made.at(0), &QPushButton::clicked, this, &FrmTestFont::BtnUL_Click);
    connect(made.at(1), &QPushButton::clicked, this, &FrmTestFont::BtnParTest_Click);
    connect(made.at(3), &QPushButton::clicked, this, &FrmTestFont::BtnEraseAll_Click);
    connect(made.at(4), &QPushButton::clicked, this, &FrmTestFont::BtnErase4_Click);
    connect(made.at(5), &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<QRadioButton*, PrinterFontTest::Model> modelButtons[] = {{Opt68, PrinterFontTest::Model::Mrx68XX},
                                                                             {opt3410, PrinterFontTest::Model::Mrx3410},
                                                                             {Opt3430, PrinterFontTest::Model::Mrx3430},
                                                                             {Opt8k, PrinterFontTest::Model::Mrx8100}};
    for (const auto& [button, model] : modelButtons)
        connect(button, &QRadioButton::clicked, this, [this, model = model] { ChooseModel(model); });
    connect(OptPara, &QRadioButton::clicked, this, [this] { ListPorts(true, false); });
    connect(OptSer, &QRadioButton::clicked, this, [this] { ListPorts(false, true); });

    Opt68->setChecked(true);
    ChkSlow->setEnabled(false);
    OptPara->setChecked(true);
    ListPorts(true, false);
}

FrmTestFont::~FrmTestFont() { IO1->ClosePort(); }

void FrmTestFont::ChooseModel(PrinterFontTest::Model model)
{
    using Model = PrinterFontTest::Model;
    OptPara->setEnabled(model != Model::Mrx3430);
    OptSer->setEnabled(model != Model::Mrx3410);
    ChkSlow->setEnabled(model != Model::Mrx68XX);
    if (model == Model::Mrx3430) {
        OptSer->setChecked(true);
        ListPorts(false, true);
    } else if (model == Model::Mrx3410) {
        OptPara->setChecked(true);
        ListPorts(true, false);
    }
}

void FrmTestFont::ListPorts(bool parallel, bool serial)
{
    cmbPorts->clear();
    for (QComboBox* setting : {cmbBaud, CmbHands, CmbDataBits, CMBParity})
        setting->setEnabled(serial);
    const QList<platform::PortDevice> ports = serial     ? platform::SerialPortDevices()
                                              : parallel ? platform::ParallelPortDevices()
                                                         : QList<platform::PortDevice>{};
    for (const platform::PortDevice& port : ports)
        cmbPorts->addItem(QString(port.portName).remove(QLatin1Char(':')));
    if (cmbPorts->count() > 0)
        cmbPorts->setCurrentIndex(0);
}

PrinterFontTest::Model FrmTestFont::ChosenModel() const
{
    using Model = PrinterFontTest::Model;
    return opt3410->isChecked()   ? Model::Mrx3410
           : Opt3430->isChecked() ? Model::Mrx3430
           : Opt8k->isChecked()   ? Model::Mrx8100
                                  : Model::Mrx68XX;
}

PrinterFontTest::PortChoice FrmTestFont::ChosenPort() const
{
    PrinterFontTest::PortChoice port;
    port.Name = cmbPorts->currentText().trimmed();
    port.Parallel = OptPara->isChecked();
    port.Baud = cmbBaud->currentText();
    port.Handshaking = CmbHands->currentText();
    port.Parity = CMBParity->currentText();
    port.DataBits = CmbDataBits->currentText();
    return port;
}

bool FrmTestFont::OpenOrReport()
{
    if (m_test.OpenPort(ChosenPort()))
        return true;
    platform::MsgBox(QStringLiteral("The communcation port failed to open. Please check the settings and try again."),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Communications Error"));
    return false;
}

void FrmTestFont::BtnFindFree_Click()
{
    const PrinterFontTest::Model model = ChosenModel();
    if (model == PrinterFontTest::Model::Mrx68XX && OptPara->isChecked()) {
        platform::MsgBox(QStringLiteral("The MRX 6800 is not capaible of returning data on the parallel port. Please "
                                        "enter a number of select serial commucation."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    if (!OpenOrReport())
        return;
    BtnFindFree->hide();
    progress->setRange(0, 9);
    progress->setValue(1);
    progress->show();
    const PrinterFontTest::SlotSearch search = m_test.FindFreeSlot(model);
    if (search.FreeSlot)
        txtFreeFont->setText(QString::number(*search.FreeSlot));
    BtnFindFree->show();
    progress->hide();
    m_test.ClosePort();
    if (!search.Failure.isEmpty())
        platform::MsgBox(search.Failure, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

bool FrmTestFont::SendOnPort(const std::function<bool()>& send)
{
    if (!OpenOrReport())
        return false;
    const bool sent = send();
    m_test.ClosePort();
    if (!sent)
        platform::MsgBox(QStringLiteral("The printer did not take all the data. Please check the printer connection "
                                        "and try again."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return sent;
}

void FrmTestFont::BtnUL_Click()
{
    const HvfFile::ExportResult result = HvfFile::Encode(m_font, {}, HvfFile::AskUndefineZeroHeight);
    if (!result.Refusal.isEmpty())
        platform::MsgBox(result.Refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    else if (!result.Bytes.isEmpty() && SendOnPort([&] { return m_test.Upload(result.Bytes); }))
        platform::MsgBox(WaitForMotor);
}

void FrmTestFont::BtnParTest_Click()
{
    const QByteArray bytes =
        PrinterFontTest::ParagraphTest(ChosenModel(), txtFreeFont->text().toInt(), ChkSlow->isChecked());
    SendOnPort([&] { return m_test.Send(bytes); });
}

void FrmTestFont::SendAndWait(const QByteArray& command)
{
    if (SendOnPort([&] { return m_test.Send(command); }))
        platform::MsgBox(WaitForMotor);
}

void FrmTestFont::BtnEraseAll_Click()
{
    // OK and Cancel with Cancel as the default button, and a warning icon.
    constexpr uint32_t Style = 1 | 48 | 256;
    if (platform::MsgBoxStyled(QStringLiteral("Warning! Erasing all the fonts can be dangerous if you do not have all "
                                              "your original font files to restore. Are you sure you want to erase "
                                              "ALL the fonts? Until another font is uploaded, the printer WILL NOT "
                                              "function properly."),
                               Style, QString()) != platform::vbOK)
        return;
    SendAndWait(PrinterFontTest::EraseAllCommand());
}

void FrmTestFont::BtnErase4_Click() { SendAndWait(PrinterFontTest::EraseUpperCommand()); }
