#pragma once
// The Port Setup page: the transmit port list with the port aliases, the serial
// line and network settings of the chosen port, and the panels for parallel
// modes, advanced communication options and aliases.

#include "options/OptionsPage.h"
#include "options/PortSetupChoices.h"

#include <array>
#include <memory>
#include <utility>

class CommOptionsPanel;
class ParallelModesPanel;
class PortAliasPanel;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsREOObject;
class frmNetwork;

class OptionsPortSetupPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsPortSetupPage(OptionsContext& context, QWidget* parent = nullptr);
    ~OptionsPortSetupPage() override;

    void Fill() override;
    // Lists the ports again and shows the stored one; stores nothing.
    void Shown(int previousTab) override;

    QGroupBox* fraPortSetup;
    QComboBox* cboTransmit;
    QGroupBox* fraComm;
    QComboBox* cboBaudRate;
    QComboBox* cboDataBits;
    QComboBox* cboParity;
    QComboBox* cboStopBits;
    QComboBox* cboTFlowControl;
    QGroupBox* fraNetwork;
    QComboBox* cmbAddress;
    QLineEdit* txtPort;
    QPushButton* cmdPing;
    QPushButton* cmdNetConnect;
    QLabel* lblPing;
    ParallelModesPanel* parallelModes;
    CommOptionsPanel* commOptions;
    PortAliasPanel* aliases;

signals:
    // The alias script opens in an editor window: the Options window hides.
    void HideOptionsRequested();
    // Another transmit port was stored.
    void TransmitPortChanged();

private:
    void Refresh();
    void cboTransmit_Click(int index);
    void SerialBoxChosen(PortSetupChoices::SerialBox box, int index);
    // The frame and the advanced options of the shown list text and the stored port.
    void ShowPortView(const QString& listText);
    void ShowFrame(PortSetupChoices::PortFrame frame);
    void ShowSerialSettings();
    void ShowNetworkAddress();
    QList<std::shared_ptr<clsREOObject>> PortAliases() const;
    // The network window's routines, over this page's controls.
    std::unique_ptr<frmNetwork> NetworkWindow() const;

    std::array<std::pair<PortSetupChoices::SerialBox, QComboBox*>, 5> m_serialBoxes;
};
