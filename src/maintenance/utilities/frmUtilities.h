#pragma once
// The utilities window: media calibration and sensor scans, the MRX serial
// bootloader and the MRXM3 firmware and boot loader, one tab each, offered by
// the printer profile's flags.

#include "DataCollection.h"
#include "status/ExchangeDialog.h"

#include <QList>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class QWidget;
class ScanGraph;
class clsPrinter;

class frmUtilities final : public ExchangeDialog {
    Q_OBJECT
public:
    // Tabs of SSTab1.
    enum TabIndex : int { TabCalibration = 0, TabBootLoading = 1, TabMRXM = 2 };

    frmUtilities(clsCommuncation& connection, std::shared_ptr<clsPrinter> printer, QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    QPushButton* cmdClose;

    // Media calibration tab.
    QLabel* Label1;
    QTreeWidget* lstParameters;
    QLabel* Label2;
    QWidget* Container;
    QWidget* Viewer;
    QScrollBar* HScroll;
    QStatusBar* StatusBar1;
    QPushButton* cmdBMP;
    QPushButton* cmdClear;
    QLabel* lblWhiteLev;
    QLineEdit* txtWB;
    QLabel* lblTray;
    QLineEdit* txtTray;
    QWidget* fraCalib;
    QLabel* Label3;
    QLineEdit* txtPrinterType;
    QPushButton* cmdCOllect;
    QPushButton* cmdBegin;
    QPushButton* cmdWriteToFlash;
    QPushButton* cmdScan;
    QGroupBox* FraCalOpts;
    QWidget* PicPicture;
    QList<QRadioButton*> optOption;
    QWidget* frPVSScan;
    QLabel* lblScanMode;
    QComboBox* cmbScanMode;
    QLabel* lblScanSize;
    QLineEdit* txtSteps;
    QLabel* lblDelayBetween;
    QLineEdit* txtDelay;
    QPushButton* cmdScanPVS;
    QMenu* mnuScanOpt;
    QAction* mnuDisablePrinterOP;
    QAction* mnuEnablePrinterOP;

    // Bootloading tab.
    QWidget* fraBootLoad;
    QWidget* Picture1;
    QPushButton* cmdBeginBoot;
    QPushButton* cmdSelect;
    QPushButton* cmdSelectRAM;
    QLabel* lblRAMLOADER;
    QLineEdit* txtRAM;
    QLabel* lblFirmware;
    QLineEdit* txtFW;
    QLabel* lblAdditionalCommands;
    QLineEdit* txtCommand;
    QLabel* lblProgress;
    QPlainTextEdit* txtProgress;
    QProgressBar* prgProgress;
    QLabel* Label7;
    QLabel* lblMessage;
    QLabel* lblYouMust;
    QListWidget* lstCom;
    QPushButton* cmdSet;

    // MRXM3 tab.
    QLabel* lblMRXMInfo;
    QRadioButton* OptBootFW;
    QRadioButton* OptFWOnly;
    QLabel* Label6;
    QLineEdit* txtMRXMFW;
    QPushButton* cmdMRXMSelect;
    QLabel* lblMRXMProgress;
    QPushButton* cmdMRXMBegin;
    QLabel* lblOpMRXMProg;
    QPlainTextEdit* txtMRXMProgress;
    QProgressBar* prgMRXMProgress;

protected:
    void SetControlsEnabled(bool enabled) override;

private:
    QWidget* BuildCalibrationTab();
    QWidget* BuildBootLoadingTab();
    QWidget* BuildMRXMTab();
    void Form_Load();
    void SSTab1_Click();
    void cmdSet_Click();
    // Offers an open dialog starting at the file stored under the key; the chosen
    // file is stored there and put into the box.
    void PickFile(const QString& key, const QString& description, const QString& patterns, QLineEdit* box);
    void cmdBeginBoot_Click();
    void cmdMRXMBegin_Click();

    std::shared_ptr<clsPrinter> m_printer;

    // The calibration tab's graph and handlers (frmUtilitiesCalibration.cpp).
public:
    ScanGraph* Graph;
    // The printer of the latest successful "Collect Data".
    const std::optional<CollectedPrinter>& Collected() const { return m_collected; }

private:
    void ConnectCalibration();
    void cmdCOllect_Click();
    void FillParameterList();
    void cmdBegin_Click();
    void ShowAfterValues(const CalibrationParameters& after);
    void cmdWriteToFlash_Click();
    void cmdScan_Click();
    void cmdScanPVS_Click();
    void optOption_Click(int index);
    void SwitchPrinterOperation(bool enable);

    std::optional<CollectedPrinter> m_collected;
};
