// The main window's share of the emulator: the emulator window behind
// "Emulation Mode", the traffic between it and the connection, and the
// "Emulator Context" menu.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "emulator/FrmEmu.h"
#include "mainwindow/FileQuestion.h"
#include "options/frmOptions.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

FrmEmu* frmMain::EmulatorWindow()
{
    if (!m_emulatorWindow) {
        m_emulatorWindow = FrmEmu::CreateNew(*mdiArea, objTabs, *clsIO);
        m_emulatorWindow->mnuEmu = mnuEmu;
        connect(m_emulatorWindow, &FrmEmu::OptionsRequested, this, [this] { ShowOptions(frmOptions::TabEmulator); });
    }
    return m_emulatorWindow;
}

void frmMain::ShowEmulatorWindow()
{
    FrmEmu* window = EmulatorWindow();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->showNormal();
        mdiArea->setActiveSubWindow(frame);
    }
}

void frmMain::BuildEmulatorMenus()
{
    connect(clsIO.get(), &clsCommuncation::EmulationDataOutByt, this,
            [this](const QByteArray& data, int32_t length) { EmulatorWindow()->ReceieveByteData(data, length); });
    connect(clsIO.get(), &clsCommuncation::RequestEmulationDataIn, this,
            [this](QByteArray& data, int32_t count) { data = EmulatorWindow()->objEmulator->ReadFromEmulator(count); });
    connect(clsIO.get(), &clsCommuncation::RequestEmulationBufferUsage, this,
            [this](int32_t& count) { count = EmulatorWindow()->objEmulator->DataLengthInQueue(); });

    for (QAction* item : menuBar()->actions())
        if (item->menu() && item->text() == QStringLiteral("&View"))
            item->menu()->addAction(QStringLiteral("&Emulation Window"), this, &frmMain::ShowEmulatorWindow);

    mnuEmu = new QMenu(QStringLiteral("Emulator Context"), this);
    mnuEmu->addAction(QStringLiteral("Export Bitmap..."), this, [this] { ExportEmulatorPrintout(true); });
    mnuEmu->addAction(QStringLiteral("Export Buffer..."), this, [this] { ExportEmulatorPrintout(false); });
    mnuEmu->addSeparator();
    mnuEmu->addAction(QStringLiteral("Send File Directly..."), this, &frmMain::SendFileDirectlyToEmulator);
}

void frmMain::ExportEmulatorPrintout(bool bitmap)
{
    FrmEmu* window = EmulatorWindow();
    const QString name = window->strGetSelectionName();
    if (name.isEmpty()) {
        platform::MsgBox(bitmap
                             ? QStringLiteral("You must have a complete printout selected to export to a bitmap.")
                             : QStringLiteral("You must have a complete printout selected to export to the buffer."));
        return;
    }
    // A printout's name holds colons, which no file name on a shared folder may.
    const QString proposed = QString(name).replace(QLatin1Char(':'), QLatin1Char('.'));
    const QString file =
        bitmap ? AskForFile(platform::FileDialogRequest::Save, QStringLiteral("Save Emulator Bitmap File"),
                            {{QStringLiteral("Monochrome bitmap files"), QStringLiteral("*.bmp")}},
                            QStringLiteral("LastSaveEmuBMP"), proposed + QStringLiteral(".bmp"))
               : AskForFile(platform::FileDialogRequest::Save, QStringLiteral("Save Emulator Data File"),
                            {{QStringLiteral("PRN files"), QStringLiteral("*.prn")}, kAllFilesFilter},
                            QStringLiteral("LastSaveEmuPRN"), proposed + QStringLiteral(".prn"));
    if (file.isEmpty())
        return;
    const QString failure =
        bitmap ? window->CreateBitmapByCurrentSelection(file) : window->CreateBufferByCurrentSelection(file);
    if (!failure.isEmpty())
        platform::MsgBox(QStringLiteral("The printout could not be written to %1: %2").arg(file, failure),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

void frmMain::SendFileDirectlyToEmulator()
{
    const QString name =
        AskForFile(platform::FileDialogRequest::Open, QStringLiteral("Transmit File Directly to Emulator"),
                   {kAllFilesFilter}, QStringLiteral("LastOpenDirectEmu"), QString());
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::MsgBox(QStringLiteral("%1 could not be read: %2").arg(name, file.errorString()),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    const QByteArray data = file.readAll();
    EmulatorWindow()->ReceieveByteData(data, int32_t(std::min<qsizetype>(data.size(), INT32_MAX)));
}
