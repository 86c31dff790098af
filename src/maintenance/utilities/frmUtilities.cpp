#include "frmUtilities.h"

#include "BootDisplay.h"
#include "BootPort.h"
#include "MrxBootLoader.h"
#include "Mrxm3Loader.h"
#include "ScanGraph.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "printer/clsPrinter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Profile flags and family codes that decide what the window offers.
constexpr int32_t kCalibrationTabFlag = 0x100;
constexpr int32_t kBootLoadingTabsFlag = 0x200;
constexpr int32_t kMRXM3Family = 10;
constexpr int32_t kPVSFamily = 11;

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QPlainTextEdit* ProgressBox(QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

// A loader's status lines and progress bar on a tab: each line shows at once,
// scrolled into view, while the run holds the window's event loop.
class TabDisplay final : public BootDisplay {
public:
    TabDisplay(QPlainTextEdit* box, QProgressBar* bar) : m_box(box), m_bar(bar) {}

    void AddStatusText(const QString& text) override
    {
        m_box->moveCursor(QTextCursor::End);
        m_box->insertPlainText(text + QLatin1Char('\n'));
        m_box->moveCursor(QTextCursor::End);
        m_box->ensureCursorVisible();
        m_box->repaint();
    }
    void StartProgress(int32_t maximum) override
    {
        m_bar->setRange(0, maximum);
        m_bar->setValue(0);
    }
    void SetProgress(int32_t value) override { m_bar->setValue(value); }

private:
    QPlainTextEdit* m_box;
    QProgressBar* m_bar;
};

} // namespace

frmUtilities::frmUtilities(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer, QWidget* parent)
    : ExchangeDialog(connection, parent),
      SSTab1(new QTabWidget(this)),
      cmdClose(new QPushButton(QStringLiteral("Close"), this)),
      m_printer(std::move(printer))
{
    setWindowTitle(QStringLiteral("Utilities"));
    SSTab1->addTab(BuildCalibrationTab(), QStringLiteral("Media Calibration"));
    SSTab1->addTab(BuildBootLoadingTab(), QStringLiteral("3/4/8 Bootloading"));
    SSTab1->addTab(BuildMRXMTab(), QStringLiteral("MRXM3 Firmware && Boot"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSet, &QPushButton::clicked, this, &frmUtilities::cmdSet_Click);
    connect(cmdSelectRAM, &QPushButton::clicked, this, [this] {
        PickFile(QStringLiteral("LastOpenUtilRL"), QStringLiteral("Ram Loader Files"), QStringLiteral("*.bin"), txtRAM);
    });
    connect(cmdSelect, &QPushButton::clicked, this, [this] {
        PickFile(QStringLiteral("LastOpenUtilFW"), QStringLiteral("Firmware Files"), QStringLiteral("*.bin"), txtFW);
    });
    connect(cmdBeginBoot, &QPushButton::clicked, this, &frmUtilities::cmdBeginBoot_Click);
    connect(cmdMRXMSelect, &QPushButton::clicked, this, [this] {
        PickFile(QStringLiteral("LastOpenUtilMRXM"), QStringLiteral("MRXM Firmware Files"), QStringLiteral("*.hex"),
                 txtMRXMFW);
    });
    connect(cmdMRXMBegin, &QPushButton::clicked, this, &frmUtilities::cmdMRXMBegin_Click);
    resize(760, 560);
    Form_Load();
    ConnectCalibration();
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmUtilities::SSTab1_Click);
    SSTab1_Click();
}

QWidget* frmUtilities::BuildCalibrationTab()
{
    auto* tab = new QWidget;
    Label1 = new QLabel(QStringLiteral("Parameter Configuration:"), tab);
    lstParameters = new QTreeWidget(tab);
    lstParameters->setRootIsDecorated(false);
    lstParameters->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Parameter Name"),
                                    QStringLiteral("Before Calibration"), QStringLiteral("After Calibration")});
    Label2 = new QLabel(QStringLiteral("Sensor Readout:"), tab);
    Container = new QWidget(tab);
    Container->setAutoFillBackground(true);
    Graph = new ScanGraph(Container);
    (new QVBoxLayout(Container))->addWidget(Graph);
    Viewer = Graph->Viewer;
    HScroll = Graph->HScroll;
    StatusBar1 = new QStatusBar(tab);
    StatusBar1->setSizeGripEnabled(false);
    cmdBMP = new QPushButton(QStringLiteral("Save..."), tab);
    cmdClear = new QPushButton(QStringLiteral("Clear"), tab);
    lblWhiteLev = new QLabel(QStringLiteral("White Balance"), tab);
    txtWB = new QLineEdit(tab);
    lblTray = new QLabel(QStringLiteral("Out of Paper Level"), tab);
    txtTray = new QLineEdit(tab);

    fraCalib = new QWidget(tab);
    Label3 = new QLabel(QStringLiteral("Printer Type:"), fraCalib);
    txtPrinterType = new QLineEdit(fraCalib);
    cmdCOllect = new QPushButton(QStringLiteral("Collect Data"), fraCalib);
    cmdBegin = new QPushButton(QStringLiteral("Begin Calibration"), fraCalib);
    cmdWriteToFlash = new QPushButton(QStringLiteral("Store Settings"), fraCalib);
    cmdScan = new QPushButton(QStringLiteral("Scan 37mm"), fraCalib);
    FraCalOpts = new QGroupBox(QStringLiteral("Calibration Options"), fraCalib);
    PicPicture = new QWidget(FraCalOpts);
    optOption = {new QRadioButton(QStringLiteral("Black Mark"), PicPicture),
                 new QRadioButton(QStringLiteral("Plain Paper"), PicPicture)};
    auto* options = new QVBoxLayout(PicPicture);
    for (QRadioButton* option : optOption)
        options->addWidget(option);
    (new QVBoxLayout(FraCalOpts))->addWidget(PicPicture);
    auto* calib = new QGridLayout(fraCalib);
    calib->setContentsMargins(0, 0, 0, 0);
    calib->addWidget(Label3, 0, 0);
    calib->addWidget(txtPrinterType, 0, 1);
    calib->addWidget(cmdCOllect, 1, 0, 1, 2);
    calib->addWidget(cmdBegin, 2, 0, 1, 2);
    calib->addWidget(cmdWriteToFlash, 3, 0, 1, 2);
    calib->addWidget(cmdScan, 4, 0, 1, 2);
    calib->addWidget(FraCalOpts, 5, 0, 1, 2);
    calib->setRowStretch(6, 1);

    frPVSScan = new QWidget(tab);
    lblScanMode = new QLabel(QStringLiteral("Scan Mode"), frPVSScan);
    cmbScanMode = new QComboBox(frPVSScan);
    lblScanSize = new QLabel(QStringLiteral("Scan Size (Steps)"), frPVSScan);
    txtSteps = new QLineEdit(QStringLiteral("500"), frPVSScan);
    lblDelayBetween = new QLabel(QStringLiteral("Delay Between Steps (\u00b5S)"), frPVSScan);
    txtDelay = new QLineEdit(QStringLiteral("1250"), frPVSScan);
    cmdScanPVS = new QPushButton(QStringLiteral("Scan"), frPVSScan);
    auto* pvs = new QGridLayout(frPVSScan);
    pvs->setContentsMargins(0, 0, 0, 0);
    pvs->addWidget(lblScanMode, 0, 0);
    pvs->addWidget(cmbScanMode, 0, 1);
    pvs->addWidget(lblScanSize, 1, 0);
    pvs->addWidget(txtSteps, 1, 1);
    pvs->addWidget(lblDelayBetween, 2, 0);
    pvs->addWidget(txtDelay, 2, 1);
    pvs->addWidget(cmdScanPVS, 3, 0, 1, 2);
    pvs->setRowStretch(4, 1);

    mnuScanOpt = new QMenu(this);
    mnuDisablePrinterOP = mnuScanOpt->addAction(QStringLiteral("Disable Printer Operation"));
    mnuEnablePrinterOP = mnuScanOpt->addAction(QStringLiteral("Enable Printer Operation"));

    auto* levels = new QHBoxLayout;
    levels->addWidget(lblWhiteLev);
    levels->addWidget(txtWB);
    levels->addWidget(lblTray);
    levels->addWidget(txtTray);
    levels->addStretch(1);
    levels->addWidget(cmdBMP);
    levels->addWidget(cmdClear);
    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(lstParameters, 1);
    left->addWidget(Label2);
    left->addWidget(Container, 1);
    left->addWidget(StatusBar1);
    left->addLayout(levels);
    auto* right = new QVBoxLayout;
    right->addWidget(fraCalib);
    right->addWidget(frPVSScan);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    return tab;
}

QWidget* frmUtilities::BuildBootLoadingTab()
{
    auto* tab = new QWidget;
    fraBootLoad = new QWidget(tab);
    Label7 = WrappedLabel(
        QStringLiteral("Select the RAM Loader and Firmware file and click \"Begin\" to start the process."),
        fraBootLoad);
    lblRAMLOADER = new QLabel(QStringLiteral("Select RAM Loader:"), fraBootLoad);
    txtRAM = new QLineEdit(fraBootLoad);
    lblFirmware = new QLabel(QStringLiteral("Select Firmware:"), fraBootLoad);
    txtFW = new QLineEdit(fraBootLoad);
    lblAdditionalCommands = new QLabel(QStringLiteral("Additional Commands (Standard Quorvel Format):"), fraBootLoad);
    txtCommand = new QLineEdit(fraBootLoad);
    lblProgress = new QLabel(QStringLiteral("Operation Progress:"), fraBootLoad);
    txtProgress = ProgressBox(fraBootLoad);
    prgProgress = new QProgressBar(fraBootLoad);
    prgProgress->setTextVisible(false);
    Picture1 = new QWidget(fraBootLoad);
    cmdSelectRAM = new QPushButton(QStringLiteral("Select"), Picture1);
    cmdSelect = new QPushButton(QStringLiteral("Select"), Picture1);
    cmdBeginBoot = new QPushButton(QStringLiteral("Begin"), Picture1);

    auto* boot = new QGridLayout(fraBootLoad);
    boot->addWidget(Label7, 0, 0, 1, 2);
    boot->addWidget(lblRAMLOADER, 1, 0, 1, 2);
    boot->addWidget(txtRAM, 2, 0);
    boot->addWidget(cmdSelectRAM, 2, 1);
    boot->addWidget(lblFirmware, 3, 0, 1, 2);
    boot->addWidget(txtFW, 4, 0);
    boot->addWidget(cmdSelect, 4, 1);
    boot->addWidget(lblAdditionalCommands, 5, 0, 1, 2);
    boot->addWidget(txtCommand, 6, 0, 1, 2);
    boot->addWidget(lblProgress, 7, 0, 1, 2);
    boot->addWidget(txtProgress, 8, 0, 1, 2);
    boot->addWidget(prgProgress, 9, 0);
    boot->addWidget(cmdBeginBoot, 9, 1);
    boot->setRowStretch(8, 1);

    lblMessage = WrappedLabel(
        QStringLiteral("You must be connected via a Serial port in order to use the bootloading function."), tab);
    lblYouMust = WrappedLabel(QStringLiteral("You can change the current port to a serial port by selecting one below "
                                             "and clicking the Set button."),
                              tab);
    lstCom = new QListWidget(tab);
    cmdSet = new QPushButton(QStringLiteral("Set"), tab);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraBootLoad, 1);
    layout->addWidget(lblMessage);
    layout->addWidget(lblYouMust);
    layout->addWidget(lstCom, 1);
    layout->addWidget(cmdSet, 0, Qt::AlignLeft);
    return tab;
}

QWidget* frmUtilities::BuildMRXMTab()
{
    auto* tab = new QWidget;
    lblMRXMInfo =
        WrappedLabel(QStringLiteral("On the MRXM3, the bootware is part of the single firmware file but must be "
                                    "loaded via a separate process. It is recommended that you do both "
                                    "processes at once. "),
                     tab);
    OptBootFW = new QRadioButton(QStringLiteral("Boot and Firmware"), tab);
    OptFWOnly = new QRadioButton(QStringLiteral("Firmware Only"), tab);
    OptBootFW->setChecked(true);
    Label6 = new QLabel(QStringLiteral("Select Firmware:"), tab);
    txtMRXMFW = new QLineEdit(tab);
    cmdMRXMSelect = new QPushButton(QStringLiteral("Select"), tab);
    lblMRXMProgress =
        WrappedLabel(QStringLiteral("Select the Firmware file and click \"Begin\" to start the process."), tab);
    cmdMRXMBegin = new QPushButton(QStringLiteral("Begin"), tab);
    lblOpMRXMProg = new QLabel(QStringLiteral("Operation Progress:"), tab);
    txtMRXMProgress = ProgressBox(tab);
    prgMRXMProgress = new QProgressBar(tab);
    prgMRXMProgress->setTextVisible(false);

    auto* layout = new QGridLayout(tab);
    layout->addWidget(lblMRXMInfo, 0, 0, 1, 2);
    layout->addWidget(OptBootFW, 1, 0, 1, 2);
    layout->addWidget(OptFWOnly, 2, 0, 1, 2);
    layout->addWidget(Label6, 3, 0, 1, 2);
    layout->addWidget(txtMRXMFW, 4, 0);
    layout->addWidget(cmdMRXMSelect, 4, 1);
    layout->addWidget(lblMRXMProgress, 5, 0, 1, 2);
    layout->addWidget(lblOpMRXMProg, 6, 0, 1, 2);
    layout->addWidget(txtMRXMProgress, 7, 0, 1, 2);
    layout->addWidget(prgMRXMProgress, 8, 0);
    layout->addWidget(cmdMRXMBegin, 8, 1);
    layout->setRowStretch(7, 1);
    return tab;
}

void frmUtilities::Form_Load()
{
    const int32_t flags = m_printer ? m_printer->LegacyInterfaceFlags() : 0;
    const int32_t family = m_printer ? m_printer->LegacyInterfaceEnum() : 0;

    const bool calibration = flags & kCalibrationTabFlag;
    SSTab1->setTabVisible(TabCalibration, calibration);
    if (calibration) {
        const bool pvs = family == kPVSFamily;
        fraCalib->setVisible(!pvs);
        frPVSScan->setVisible(pvs);
        if (pvs) {
            cmbScanMode->addItems({QStringLiteral("EOP Sensor"), QStringLiteral("Presenter Sensor")});
            cmbScanMode->setCurrentIndex(0);
        }
    }
    const bool bootLoading = flags & kBootLoadingTabsFlag;
    SSTab1->setTabVisible(TabBootLoading, bootLoading && family != kMRXM3Family);
    SSTab1->setTabVisible(TabMRXM, bootLoading && family == kMRXM3Family);

    const bool calibrationControls = family != 7 && family != 8;
    for (QWidget* control :
         {static_cast<QWidget*>(lstParameters), static_cast<QWidget*>(FraCalOpts), static_cast<QWidget*>(cmdCOllect),
          static_cast<QWidget*>(cmdBegin), static_cast<QWidget*>(cmdWriteToFlash), static_cast<QWidget*>(optOption[1]),
          static_cast<QWidget*>(optOption[0])})
        control->setEnabled(calibrationControls);

    for (int index = TabCalibration; index <= TabMRXM; ++index) {
        if (SSTab1->isTabVisible(index)) {
            SSTab1->setCurrentIndex(index);
            return;
        }
    }
    // A profile that offers no tab leaves nothing to work on.
    SSTab1->setEnabled(false);
}

void frmUtilities::SSTab1_Click()
{
    const bool chooser =
        SSTab1->currentIndex() == TabBootLoading && !BootPort::IsSerialPort(Connection().CommSettings->TransmitPort());
    fraBootLoad->setVisible(!chooser);
    for (QWidget* control : {static_cast<QWidget*>(lblMessage), static_cast<QWidget*>(lblYouMust),
                             static_cast<QWidget*>(cmdSet), static_cast<QWidget*>(lstCom)})
        control->setVisible(chooser);
    if (chooser) {
        Connection().ClosePorts(false);
        const QStringList ports = Connection().strCreatePortsList(Globals()->objSettings->CompatibleMode(), true, false,
                                                                  false, false, false, false);
        Connection().QueryOpenPorts(true);
        lstCom->clear();
        lstCom->addItems(ports);
        return;
    }
    const auto& store = Globals()->objSettings->objSaverLoader;
    txtRAM->setText(store->GS(QStringLiteral("LastOpenUtilRL"), QString()));
    txtFW->setText(store->GS(QStringLiteral("LastOpenUtilFW"), QString()));
}

void frmUtilities::cmdSet_Click()
{
    const QListWidgetItem* item = lstCom->currentItem();
    if (!item || !item->isSelected()) {
        platform::MsgBox(
            QStringLiteral("You must select a port to change the current port to before clicking the set button."));
        return;
    }
    const QString port = item->text();
    Connection().CommSettings->TransmitPort = port;
    Connection().ChangePortName(port);
    SSTab1_Click();
}

void frmUtilities::SetControlsEnabled(bool enabled)
{
    for (QPushButton* button : {cmdBeginBoot, cmdSelectRAM, cmdSelect, cmdMRXMBegin, cmdMRXMSelect, cmdClose})
        button->setEnabled(enabled);
    SSTab1->widget(TabCalibration)->setEnabled(enabled);
}

void frmUtilities::PickFile(const QString& key, const QString& description, const QString& patterns, QLineEdit* box)
{
    clsSettingsSaverLoader& store = *Globals()->objSettings->objSaverLoader;
    platform::FileDialogRequest request;
    request.filters = {{description, patterns}};
    request.initialFolder = store.GS(key, platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL));
    const platform::FileDialogAnswer answer = platform::GetOpenFileName(request);
    if (!answer.accepted)
        return;
    store.SS(key, answer.fileName);
    box->setText(answer.fileName);
}

void frmUtilities::cmdBeginBoot_Click()
{
    Exchange([this] {
        mdlError::Trapped(QStringLiteral("Utilities:cmdBeginBoot_Click"), [this] {
            TabDisplay display(txtProgress, prgProgress);
            platform::SerialLine line;
            MrxBootLoader loader(Connection(), line, display,
                                 [this](int32_t start, int32_t length) { txtCommand->setSelection(start, length); });
            loader.Run({txtRAM->text(), txtFW->text(), txtCommand->text()});
        });
    });
}

void frmUtilities::cmdMRXMBegin_Click()
{
    Exchange([this] {
        mdlError::Trapped(QStringLiteral("Utilities:cmdMRXMBegin_Click"), [this] {
            TabDisplay display(txtMRXMProgress, prgMRXMProgress);
            Mrxm3Loader(Connection(), display)
                .Run(txtMRXMFW->text(),
                     OptFWOnly->isChecked() ? Mrxm3Loader::Stages::FirmwareOnly : Mrxm3Loader::Stages::BootAndFirmware);
        });
    });
}
