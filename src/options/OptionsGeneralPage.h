#pragma once
// The General page: how the program finds, opens and polls ports, which port kinds the
// ports toolbar lists, and the settings migration.

#include "options/OptionsPage.h"

#include <QMap>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class OptionsGeneralPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsGeneralPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;

    QCheckBox* chkAutomaticallyConnect;
    QCheckBox* chkSupressHWF;
    QCheckBox* chkForceUSBSerial;
    QPushButton* cmdMigrate;
    QCheckBox* chkAutoPoll;
    QCheckBox* chkLeavePortsOpen;
    QCheckBox* ChkDisableStatus;
    QCheckBox* chkWin95;
    QCheckBox* chkPollBeforeWrite;
    QGroupBox* fraPortsBar;
    // Keyed by the port kind's bit in HidePorts.
    QMap<int32_t, QCheckBox*> chkShowPorts;
    QLabel* lblPorts;
    QPushButton* cmdOpenShellToLocalAppData;
    QPushButton* cmdOpenSharedData;

private:
    void chkShowPorts_Click(int32_t bit, bool shown);
    void chkAutomaticallyConnect_Click(bool ticked);
    void chkSupressHWF_Click(bool ticked);
    void chkForceUSBSerial_Click(bool ticked);
    void cmdMigrate_Click();
    void chkAutoPoll_Click(bool ticked);
    void chkLeavePortsOpen_Click(bool ticked);
    void ChkDisableStatus_Click(bool ticked);
    void chkWin95_Click(bool ticked);
    void chkPollBeforeWrite_Click(bool ticked);
};
