#include "ProgramMain.h"

#include "CommandLineJob.h"
#include "InterpreterNotation.h"
#include "ScriptQuestionRelay.h"
#include "Startup.h"
#include "comm/FrmPortOccupied.h"
#include "comm/PortOccupiedQuestion.h"
#include "comm/clsCommuncation.h"
#include "core/ErrorReporter.h"
#include "core/FileHandOff.h"
#include "core/FrmPickList.h"
#include "core/PickFromList.h"
#include "core/StartupCommandLine.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/frmError.h"
#include "core/mdlError.h"
#include "editor/frmEdit.h"
#include "editor/frmMessageBox.h"
#include "editor/frmProgress.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "platform/AudioSinkOutput.h"
#include "platform/DebugOutput.h"
#include "platform/FileDialog.h"
#include "platform/FileDialogWindow.h"
#include "platform/FolderPicker.h"
#include "platform/FontDialog.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"
#include "platform/PrintDialog.h"
#include "platform/PrintSpooler.h"
#include "platform/QuestionFilter.h"
#include "platform/ScriptDialogWindows.h"
#include "platform/SessionEnd.h"
#include "printer/mdlPrinterDecFunctions.h"
#include "script/clsScriptProcessor.h"

#include <QApplication>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace ProgramMain {
namespace {
// The main window of this run; it deletes itself when it closes.
QPointer<frmMain> g_mainWindow;
// While the start-up runs, the end of the session waits for it to finish; a
// question the start-up asks meanwhile is cancelled, as nobody can answer it.
// A command-line run, which runs inside the start-up, is cancelled.
bool g_starting = false;
bool g_endRequested = false;
// The signal that asked for the end; 0 for none.
int g_endSignal = 0;

class StartupScope {
public:
    StartupScope() { g_starting = true; }
    ~StartupScope() { g_starting = false; }
    StartupScope(const StartupScope&) = delete;
    StartupScope& operator=(const StartupScope&) = delete;
};

void EndSession(int signal)
{
    if (!g_starting) {
        if (g_mainWindow)
            g_mainWindow->EndSession();
        return;
    }
    g_endRequested = true;
    g_endSignal = signal;
    if (g_mainWindow)
        g_mainWindow->clsIO->RequestCancelPrint();
    if (QWidget* question = QApplication::activeModalWidget())
        question->close();
}

// The windows that ask the user on a display.
void InstallQuestionWindows()
{
    // Scripted message boxes mean nobody is there to answer a file dialog either.
    const bool scripted = platform::HasMessageBoxHandler();
    if (!scripted)
        frmMessageBox::Install();
    if (!scripted && !platform::HasFileDialogHandler())
        platform::InstallFileDialogs();
    frmError::Install();
    if (!mdlGeneral::HasPickListHandler())
        FrmPickList::Install();
    if (!PortOccupiedQuestion::HasHandler())
        FrmPortOccupied::Install();
    if (!platform::HasPrintDialogHandler())
        platform::InstallPrintDialog();
    if (!platform::HasFolderPickerHandler())
        platform::InstallFolderPicker();
    if (!platform::HasFontDialogHandler())
        platform::InstallFontDialog();
    if (!platform::HasInputBoxHandler())
        platform::InstallScriptDialogs();
    frmProgress::InstallFileLoads();
}

// In a command-line run, what the script asks in its own words is shown by a
// program of its own on the job's display, so that the job never waits on
// the display; the question filter holds back the program's own questions.
void InstallScriptQuestionRelay(const CommandLineJob& job)
{
    if (job.Display().isEmpty())
        return;
    ScriptQuestionRelay::Install(job.Display(),
                                 [] { return g_endRequested || (g_mainWindow && g_mainWindow->clsIO->CancelPrint()); });
}

// A command-line run that a signal cancelled: what the printer had taken, and
// the status a shell expects of a program that a signal ended.
int EndedBySignal(clsCommuncation& connection)
{
    std::fprintf(stderr, "Quorvel: the run was cancelled by signal %d. The device acknowledged %lld bytes.\n",
                 g_endSignal, static_cast<long long>(connection.AcknowledgedBytes()));
    return 128 + g_endSignal;
}
// The program's start; job is the command-line run's, null for the window's.
int Start(QApplication& application, const QStringList& arguments, CommandLineJob* job)
{
    // Asked now, while the windows are made, for the examination of the start-up conditions.
    std::future<QList<platform::SpoolerPrinter>> spoolerQueues = platform::SpoolerPrintersAhead();
    Startup::WriteWelcome();
    // The end of the session closes the main window as the user would.
    auto* sessionEnd = new platform::SessionEnd(&application);
    QObject::connect(sessionEnd, &platform::SessionEnd::EndRequested, sessionEnd, &EndSession);
    // A command-line run is a job that nobody may be watching, on a display or
    // not: the program's own questions and failures are answered as without a
    // window (on standard error, with the cautious answer, the exit status
    // telling the rest).
    platform::ShowOnlyScriptQuestions(job != nullptr);
    // Answers installed before the start (scripted ones in tests) stay in force.
    // Without a display nobody can answer a window: each question goes to
    // standard error and takes its cautious answer, so no run waits for ever.
    if (job)
        InstallScriptQuestionRelay(*job);
    else if (platform::HasDisplay())
        InstallQuestionWindows();
    platform::InstallAudioSinkOutput();

    // The window object exists before its load, so that start-up can bind its connection's settings.
    auto* window = new frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    g_mainWindow = window;
    window->clsIO->SetNotationConverter(InterpreterNotation());
    StartupCommandLine commandLine;
    bool settingsFileWasNew = false;
    if (!Startup::PrepareCore(arguments, *window->clsIO, commandLine, settingsFileWasNew)) {
        delete window;
        return 1;
    }
    window->WatchSessionEnd();

    try {
        const StartupScope starting;
        g_endRequested = false;
        QObject::connect(window, &frmMain::Unloaded, &ShutdownApplication);
        window->Form_Load();
        window->setEnabled(false);
        platform::DebugOutput(QStringLiteral("Image Lists Complete."));
        platform::DebugOutput(QStringLiteral("Starting File Handler."));
        // A command-line run is a job whose caller reads its exit status: it runs in
        // this process, whatever copies are running, and only a file to open is handed over.
        const QString handedFile = commandLine.Execute ? QString() : commandLine.FileValue;
        if (FileHandOff::HandOffToRunningInstance(handedFile, window->Messenger(), Globals()->objQuorvels)) {
            platform::DebugOutput(QStringLiteral("File handler result is shutdown."));
            // The unload of the never-shown window ends with the program's shutdown.
            window->close();
            delete g_mainWindow.data();
            return 0;
        }
        platform::DebugOutput(QStringLiteral("Pre-launch complete, handing control to visible startup."));

        // The splash window shows the start-up steps, except for a command-line run.
        QPointer<Quorvel::frmSplash> splash;
        const auto status = [&splash](const QString& text) {
            if (splash)
                splash->SetStatus(text);
        };
        if (!commandLine.Execute) {
            splash = new Quorvel::frmSplash;
            splash->bolForceStayOpen = true;
            splash->Form_Load(nullptr);
        }
        // The window may be gone already: an internal error can end it during a run.
        const auto endStartup = [&](int code) {
            delete splash.data();
            if (g_mainWindow)
                g_mainWindow->close();
            delete g_mainWindow.data();
            return code;
        };
        if (Globals()->objSettings->LogWindow())
            Startup::AppendStartupLog(QStringLiteral("Log.txt"), QDateTime::currentDateTime(),
                                      Globals()->DebugChecked());
        status(QStringLiteral("Examining Startup Conditions..."));
        // The user has been told which port configuration the program cannot work with.
        if (!window->clsIO->bolExamineStartupConditions(spoolerQueues.get()))
            return endStartup(1);
        status(QStringLiteral("Scanning Printers..."));
        // The user has been told why the program cannot go on without printers.
        if (!mdlPrinterDecFunctions::LoadPrinterDescriptions(settingsFileWasNew))
            return endStartup(1);
        // The profiles name the USB printers: the port kept under a profile's name is found.
        status(QStringLiteral("Setting up Ports..."));
        window->clsIO->LoadAllSettings();
        window->clsIO->StartupPorts();
        status(QStringLiteral("Loading preferences..."));
        window->OfferDedication(QDate::currentDate());
        if (job) {
            window->objScriptProcessor->ParmSet(commandLine.ParmsValue);
            // The trace marks the job's own span, apart from the program's start and end.
            platform::DebugOutput(QStringLiteral("Running the script of %1.").arg(commandLine.FileValue));
            const std::clock_t processorAtStart = std::clock();
            // A run during which an internal error was recorded did not do its job, whatever it sent.
            const bool succeeded =
                !g_endRequested && job->Execute(*window, commandLine.FileValue) && ErrorReporter::ReportCount() == 0;
            platform::DebugOutput(QStringLiteral("The script's run has ended after %1 s of processor time.")
                                      .arg(double(std::clock() - processorAtStart) / CLOCKS_PER_SEC, 0, 'f', 3));
            if (g_endRequested && g_mainWindow)
                return endStartup(EndedBySignal(*g_mainWindow->clsIO));
            return endStartup(g_endRequested ? 128 + g_endSignal : succeeded ? 0 : 1);
        }
        status(QStringLiteral("Preparing Utilibar..."));
        window->SetupREOObjects();
        if (splash)
            splash->StayOnTop();
        // The paper width is settled after the printer is shown.
        window->RefreshComStatus();
        window->ShowKeptPlacement();
        window->HandleNewDocAtStartup();
        if (settingsFileWasNew)
            window->OfferFirstPrintout();
        status(QString());
        window->objScriptProcessor->ParmSet(commandLine.ParmsValue);
        if (splash)
            splash->tmrhangtimer->start();
        QCoreApplication::processEvents();
        // The session may have ended during the start-up; no window would then end the loop.
        if (g_endRequested && g_mainWindow)
            g_mainWindow->close();
        if (!g_mainWindow || g_mainWindow->isHidden())
            return 0;
        window->tmrEnableTimer->start();
        window->setEnabled(true);
        if (!commandLine.FileValue.isEmpty())
            delete splash.data();
        // A workspace file is no document: it is never opened as one.
        if (commandLine.Workspace && !commandLine.FileValue.isEmpty()) {
            (void)window->Close_All();
            window->OpenWorkspace(commandLine.FileValue);
        } else if (!commandLine.FileValue.isEmpty()) {
            (void)window->OpenDocument(commandLine.FileValue);
        }
        // The new document was made while the window was disabled; typing goes to it now.
        if (frmEdit* editor = window->TransmitEditor()) {
            editor->Activate();
            editor->txtEdit->setFocus();
        }
        if (splash)
            splash->bolForceStayOpen = false;
        // Once the start is over, a signal ends the run as it would any other time. One that came while the
        // document opened, whose questions it closed, ends it now in the same order, with nothing offered first.
        QTimer::singleShot(0, window, g_endRequested ? &frmMain::EndSession : &frmMain::OfferRecoveryCopies);
    } catch (...) {
        // A command-line run has no window to carry on in: it ends here, whatever the answer.
        if (mdlError::ReportCurrentException(QStringLiteral("General:Main")) != mdlError::ResumeCaller ||
            commandLine.Execute)
            return 1;
    }
    return -1;
}
} // namespace

int Main(QApplication& application, const QStringList& arguments)
{
    const StartupCommandLine commandLine = StartupCommandLine::Parse(arguments);
    if (!commandLine.Execute)
        return Start(application, arguments, nullptr);
    CommandLineJob job(commandLine.FileValue, [] { return g_endRequested; });
    return job.Ended(Start(application, arguments, &job));
}

void ShutdownApplication()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != g_mainWindow)
            window->close();
    ReleaseGlobals();
}

} // namespace ProgramMain
