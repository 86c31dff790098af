// The main window's share of the emulator: the emulator window behind
// "Emulation Mode", the traffic between it and the connection, and the
// "Emulator Context" menu.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "core/clsGlobalObjects.h"
#include "editor/frmEdit.h"
#include "editor/frmProgress.h"
#include "emulator/DirectFileFeed.h"
#include "emulator/FrmEmu.h"
#include "emulator/clsEmulator.h"
#include "mainwindow/FileQuestion.h"
#include "options/frmOptions.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// The emulator's own notices are this colour in the panel (a stored RGB value).
constexpr int32_t kEmulatorNoticeColour = 0xFFC000;

} // namespace

FrmEmu* frmMain::EmulatorWindow()
{
    if (!m_emulatorWindow) {
        // Often made for a reply or a status question: the window the user
        // works in keeps the keyboard.
        QMdiSubWindow* active = mdiArea->activeSubWindow();
        m_emulatorWindow = FrmEmu::CreateNew(*mdiArea, objTabs, *clsIO);
        if (active)
            mdiArea->setActiveSubWindow(active);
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

frmEdit* frmMain::TransmitEditor() const
{
    if (frmEdit* editor = ActiveEditor())
        return editor;
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        if (auto* editor = qobject_cast<frmEdit*>((*window)->widget()))
            return editor;
    return nullptr;
}

void frmMain::NoteUnfinishedEmulatorPage()
{
    if (clsIO->CurrentInterface() != clsCommuncation::InterfaceEmulation || !m_emulatorWindow ||
        !m_emulatorWindow->objEmulator->PageUnfinished())
        return;
    AddText(QStringLiteral("The emulated printer holds a page it has not finished: <LF> prints the text received "
                           "since the last line feed, and <RS> (Cut Paper) cuts the paper and shows the printout. "
                           "Help > The Emulator tells more."),
            QString(), 9, true, false, false, kEmulatorNoticeColour, 0, true);
}

void frmMain::OfferFirstPrintout()
{
    frmEdit* editor = ActiveEditor();
    if (!editor || !editor->IsVirgin())
        return;
    const QString intro = QStringLiteral("<< Your first printout: type a line of text below, then press Transmit on "
                                         "the toolbar. The page shows in the Emulation Window. >>\n");
    editor->SetText(intro + QStringLiteral("\n<LF><RS>\n<< <LF> prints the line and <RS> cuts the paper: a page "
                                           "comes out when it is cut. Help > The Emulator tells more. >>\n"));
    editor->ResetUndo();
    editor->SetChanged(false);
    editor->UpdateTitlebar();
    // The caret waits on the empty line after the introduction.
    editor->SetSelection(int32_t(editor->Text().indexOf(QStringLiteral("\r\n"))) + 2, 0);
}

void frmMain::BuildEmulatorMenus()
{
    connect(clsIO.get(), &clsCommuncation::EmulationDataOutByt, this,
            [this](const QByteArray& data, int32_t length) { EmulatorWindow()->ReceieveByteData(data, length); });
    // An emulator that was never sent anything has nothing to answer: a poll
    // does not open its window over the user's document.
    connect(clsIO.get(), &clsCommuncation::RequestEmulationDataIn, this, [this](QByteArray& data, int32_t count) {
        if (m_emulatorWindow)
            data = m_emulatorWindow->objEmulator->ReadFromEmulator(count);
    });
    connect(clsIO.get(), &clsCommuncation::RequestEmulationBufferUsage, this, [this](int32_t& count) {
        if (m_emulatorWindow)
            count = m_emulatorWindow->objEmulator->DataLengthInQueue();
    });

    for (QAction* item : menuBar()->actions())
        if (item->menu() && item->text() == QStringLiteral("&View"))
            item->menu()->addAction(QStringLiteral("&Emulation Window"), this, &frmMain::ShowEmulatorWindow);

    mnuEmu = new QMenu(QStringLiteral("Emulator Context"), this);
    mnuEmu->addAction(QStringLiteral("Export Bitmap..."), this, [this] { ExportEmulatorPrintout(true); });
    mnuEmu->addAction(QStringLiteral("Export Buffer..."), this, [this] { ExportEmulatorPrintout(false); });
    mnuEmu->addSeparator();
    RefusedDuringWork(
        mnuEmu->addAction(QStringLiteral("Send File Directly..."), this, &frmMain::SendFileDirectlyToEmulator));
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
    if (!failure.isEmpty()) {
        platform::MsgBox(QStringLiteral("The printout could not be written to %1: %2").arg(file, failure),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    // A page longer than the emulator keeps lost its front: the file is no whole copy of what was sent.
    if (const QString cut = window->SelectionRecordCut(file); !bitmap && !cut.isEmpty())
        platform::MsgBox(cut, platform::MsgButtons::OK, platform::MsgIcon::Information);
}

// The emulator takes the file as a send takes a job: never between another
// work's blocks, and its own blocks as work that Cancel or a close stops
// between two blocks. The window stays live while the blocks go.
void frmMain::SendFileDirectlyToEmulator()
{
    if (RefusedWhileBusy(kSendRefusal))
        return;
    const QString name =
        AskForFile(platform::FileDialogRequest::Open, QStringLiteral("Transmit File Directly to Emulator"),
                   {kAllFilesFilter}, QStringLiteral("LastOpenDirectEmu"), QString());
    if (name.isEmpty() || RefusedWhileBusy(kSendRefusal))
        return;
    auto file = std::make_unique<QFile>(name);
    errno = 0;
    const platform::RegularFileOpen opened = platform::OpenRegularFile(*file);
    if (opened != platform::RegularFileOpen::Opened) {
        platform::MsgBox(QStringLiteral("%1 could not be read: %2")
                             .arg(name, opened == platform::RegularFileOpen::NotRegular
                                            ? QStringLiteral("it is not a regular file")
                                            : QString::fromLocal8Bit(std::strerror(errno))),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    FrmEmu* emulator = EmulatorWindow();
    m_emulatorFeed = std::make_unique<DirectFileFeed>(std::move(file), [emulator](const QByteArray& block) {
        emulator->ReceieveByteData(block, int32_t(block.size()));
    });
    DirectFileFeed* feed = m_emulatorFeed.get();
    // Held for as long as blocks go, released with the feed's end.
    auto sending = std::make_shared<PortWork>(
        m_busy, BusyState::Work::DirectUpload, clsCommuncation::kEmulationMode, [feed] { feed->Stop(); },
        clsIO->Ownership(), nullptr);
    // A window of its own that stays above this one, with its Cancel, while the blocks go.
    auto* progress = new frmProgress(this);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->prgBar->setMaximum(100);
    const QString shortName = mdlFileFunctions::RemovePath(name);
    const auto sentText = [](qint64 sent, qint64 total) {
        return QStringLiteral("%1 of %2 bytes").arg(QLocale().toString(sent), QLocale().toString(total));
    };
    connect(progress->cmdCancel, &QPushButton::clicked, feed, &DirectFileFeed::Stop);
    connect(feed, &DirectFileFeed::Progress, progress, [=](qint64 sent, qint64 total) {
        // Escape and the close box ask the progress window to cancel as its button does.
        if (progress->bolCancel)
            feed->Stop();
        progress->lblProgress->setText(
            QStringLiteral("Sending %1 to the emulator: %2.").arg(shortName, sentText(sent, total)));
        progress->prgBar->setValue(total > 0 ? int(sent * 100 / total) : 100);
    });
    connect(feed, &DirectFileFeed::Finished, this, [=, this](DirectFileFeed::Outcome outcome) mutable {
        progress->close();
        sending.reset();
        // Every end replaces what an earlier send said.
        stbStatus->showMessage(feed->EndText(shortName));
        // The emulator has what came before a failed read; the user learns that the rest did not come.
        if (outcome == DirectFileFeed::Outcome::ReadFailed)
            platform::MsgBox(QStringLiteral("%1 could not be read: %2").arg(name, feed->ReadFailure()),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    });
    progress->setWindowTitle(QStringLiteral("Send File Directly"));
    progress->lblProgress->setText(QStringLiteral("Sending %1 to the emulator.").arg(shortName));
    progress->show();
    feed->Start();
}
