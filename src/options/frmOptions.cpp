#include "options/frmOptions.h"

#include "comm/clsCommuncation.h"
#include "core/mdlError.h"
#include "options/OptionsEmulatorPage.h"
#include "options/OptionsGeneralPage.h"
#include "options/OptionsLogsPage.h"
#include "options/OptionsPortSetupPage.h"
#include "options/OptionsPrinterSetupPage.h"
#include "options/OptionsUiPage.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Windows whose coming and going does not count as the user visiting another window.
bool IsPassingDialog(const QWidget* window)
{
    return qobject_cast<const QMessageBox*>(window) || qobject_cast<const QFileDialog*>(window) ||
           qobject_cast<const QFontDialog*>(window) || qobject_cast<const QColorDialog*>(window);
}

} // namespace

frmOptions::frmOptions(clsGlobalObjects& globals, clsCommuncation& io, OptionsMainWindow& mainWindow,
                       clsREOManager* reoManager, QWidget* parent)
    : QDialog(parent),
      SSTab1(new QTabWidget),
      cmdClose(new QPushButton(QStringLiteral("Close"))),
      m_context{globals, io, mainWindow, reoManager, {}, {}}
{
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close this dialog window"));
    cmdClose->setAutoDefault(false);

    generalPage = new OptionsGeneralPage(m_context);
    portSetupPage = new OptionsPortSetupPage(m_context);
    printerSetupPage = new OptionsPrinterSetupPage(m_context);
    uiPage = new OptionsUiPage(m_context);
    emulatorPage = new OptionsEmulatorPage(m_context);
    logsPage = new OptionsLogsPage(m_context);
    SSTab1->addTab(generalPage, QStringLiteral("General"));
    SSTab1->addTab(portSetupPage, style()->standardIcon(QStyle::SP_DriveNetIcon), QStringLiteral(" Port Setup"));
    SSTab1->addTab(printerSetupPage, style()->standardIcon(QStyle::SP_ComputerIcon), QStringLiteral(" Printer Setup"));
    SSTab1->addTab(uiPage, QStringLiteral("UI Options"));
    SSTab1->addTab(emulatorPage, QStringLiteral("Emulator"));
    SSTab1->addTab(logsPage, QStringLiteral("Logs"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmOptions::TabSwitched);
    connect(portSetupPage, &OptionsPortSetupPage::HideOptionsRequested, this, &QDialog::accept);
    // The emulator's page is there as soon as the emulator is the transmit port.
    connect(portSetupPage, &OptionsPortSetupPage::TransmitPortChanged, this, [this] {
        OptionsGate::Closed filling(m_context.gate);
        EnableEmulatorPage();
    });
}

bool frmOptions::ShowOn(Tab tab)
{
    SSTab1->setCurrentIndex(tab);
    m_leftForPassingDialog = false;
    return exec() == Accepted;
}

bool frmOptions::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        // Going to another program leaves no window of ours active: coming back is no new activation either.
        const QWidget* next = QApplication::activeWindow();
        m_leftForPassingDialog = !next || IsPassingDialog(next);
    } else if (event->type() == QEvent::WindowActivate) {
        if (!m_leftForPassingDialog)
            ActivationFill();
        m_leftForPassingDialog = false;
    }
    return QDialog::event(event);
}

void frmOptions::done(int result)
{
    for (int tab = 0; tab < SSTab1->count(); ++tab)
        if (OptionsPage* page = PageAt(tab))
            page->Closing();
    QDialog::done(result);
}

void frmOptions::ActivationFill()
{
    mdlError::Trapped(QStringLiteral("Options:Activate"), [this] {
        {
            OptionsGate::Closed filling(m_context.gate);
            EnableEmulatorPage();
            generalPage->Fill();
            portSetupPage->Fill();
            uiPage->Fill();
            logsPage->Fill();
            printerSetupPage->Fill();
        }
        m_shownTab = SSTab1->currentIndex();
        if (OptionsPage* page = PageAt(m_shownTab))
            page->Shown(TabGeneral);
    });
}

void frmOptions::EnableEmulatorPage()
{
    const bool emulator = m_context.io.CurrentInterface() == clsCommuncation::InterfaceEmulation;
    SSTab1->setTabEnabled(TabEmulator, emulator);
    if (emulator)
        emulatorPage->Fill();
}

void frmOptions::TabSwitched(int tab)
{
    const int previous = m_shownTab;
    m_shownTab = tab;
    // Before the window shows, its activation fill does the shown page's work.
    if (!isVisible())
        return;
    if (OptionsPage* page = PageAt(tab))
        mdlError::Trapped(QStringLiteral("Options:SSTab1.Click"), [page, previous] { page->Shown(previous); });
}

OptionsPage* frmOptions::PageAt(int tab) const { return qobject_cast<OptionsPage*>(SSTab1->widget(tab)); }
