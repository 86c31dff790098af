#pragma once
// The Options window: six pages over the general, communication and emulator
// settings. Every change is stored by its control's handler the moment it is
// made, a typed entry when its field is left; closing stores only an entry still
// being typed. The window fills every page from the settings
// each time it becomes active again after another of the program's windows.

#include "options/OptionsContext.h"

#include <QDialog>

#include <array>

class OptionsEmulatorPage;
class OptionsGeneralPage;
class OptionsLogsPage;
class OptionsPage;
class OptionsPortSetupPage;
class OptionsPrinterSetupPage;
class OptionsUiPage;
class QPushButton;
class QTabWidget;

class frmOptions final : public QDialog {
    Q_OBJECT
public:
    enum Tab : int32_t { TabGeneral, TabPortSetup, TabPrinterSetup, TabUiOptions, TabEmulator, TabLogs };

    frmOptions(clsGlobalObjects& globals, clsCommuncation& io, OptionsMainWindow& mainWindow, clsREOManager* reoManager,
               QWidget* parent = nullptr);

    // Shows the window modally on that tab; true when it was closed with Close
    // (it stays as it is), false when it was unloaded (Escape, the title bar).
    bool ShowOn(Tab tab);

    // Sets every page from the settings; runs on each activation.
    void ActivationFill();
    // The Emulator page is enabled, and filled, while the emulator is the transmit port.
    void EnableEmulatorPage();

    OptionsContext& Context() { return m_context; }

    QTabWidget* SSTab1;
    QPushButton* cmdClose;
    OptionsGeneralPage* generalPage;
    OptionsPortSetupPage* portSetupPage;
    OptionsPrinterSetupPage* printerSetupPage;
    OptionsUiPage* uiPage;
    OptionsEmulatorPage* emulatorPage;
    OptionsLogsPage* logsPage;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    void TabSwitched(int tab);
    OptionsPage* PageAt(int tab) const;

    OptionsContext m_context;
    int m_shownTab = TabGeneral;
    // A message box or a common dialog took the activation: coming back is no new activation.
    bool m_leftForPassingDialog = false;
};
