#include "CommandLineJob.h"

#include "ProgramCopies.h"
#include "RunFailureProgram.h"
#include "RunProgressCopy.h"
#include "RunProgressProgram.h"
#include "ScriptQuestionRelay.h"
#include "comm/ExecuteScriptWork.h"
#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"
#include "mainwindow/frmMain.h"
#include "platform/DisplayEnvironment.h"
#include "platform/QuestionFilter.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const QString kEmulationNote =
    QStringLiteral("The transmit port is Emulation Mode: the script's output goes to the printer emulator and is not "
                   "kept. To print it, choose the printer's port as the transmit port (Options > Port Setup, the "
                   "setting TransmitPort).");

} // namespace

// A platform name that Qt does not know is no display.
CommandLineJob::CommandLineJob(QString file, std::function<bool()> signalled)
    : m_file(std::move(file)),
      m_signalled(std::move(signalled))
{
    const platform::DisplayOffer named = platform::NamedDisplay();
    if (named.state == platform::DisplayOffer::Unreachable)
        std::fprintf(stderr, "Quorvel: %s; the script's questions take their cautious answers.\n",
                     qUtf8Printable(named.problem));
    if (named.state != platform::DisplayOffer::Reachable || platform::DrawsNowhere(QString::fromLatin1(named.platform)))
        return;
    m_display = named.display;
    platform::WatchUnasked([this](const QString& said) { m_said.Add(said); });
}

CommandLineJob::~CommandLineJob() { platform::WatchUnasked({}); }

bool CommandLineJob::Execute(frmMain& window, const QString& file)
{
    clsCommuncation& connection = *window.clsIO;
    const bool emulated = connection.CommSettings->TransmitPort() == clsCommuncation::kEmulationMode;
    if (emulated)
        std::fprintf(stderr, "Quorvel: %s\n", qUtf8Printable(kEmulationNote));
    if (!m_display.isEmpty()) {
        m_work = std::make_unique<ConnectionScriptWork>(connection);
        m_progress = std::make_unique<RunProgressCopy>(
            *m_work,
            RunProgressCopy::Program{QCoreApplication::applicationFilePath(),
                                     {QString::fromLatin1(RunProgressProgram::kSwitch)}},
            m_display);
        if (emulated)
            m_progress->SetNote(kEmulationNote);
        QObject::connect(m_progress.get(), &RunProgressCopy::DisplayFailed, m_progress.get(),
                         [this](const QString& sentence) {
                             m_displayFailed = true;
                             if (!ScriptQuestionRelay::DisplayFailed())
                                 std::fprintf(stderr, "%s\n", qUtf8Printable(sentence));
                         });
        window.ShowRunProgressOn(*m_progress);
    }
    const bool succeeded = window.ExecuteFile(file);
    // Cancelled as the window program's run is, from the progress window or by the script's own question.
    if (!succeeded && !m_signalled() && window.objScriptProcessor->LastError() == script::ErrCanceled) {
        m_cancelled = true;
        std::fprintf(stderr, "Quorvel: %s. The device acknowledged %lld bytes.\n",
                     qUtf8Printable(script::ErrorString(script::ErrCanceled)),
                     static_cast<long long>(connection.AcknowledgedBytes()));
    }
    return succeeded;
}

int CommandLineJob::Ended(int status)
{
    platform::WatchUnasked({});
    if (status != 1 || m_cancelled || m_displayFailed || m_display.isEmpty() || m_said.IsEmpty())
        return status;
    if (!ProgramCopies::StartDetached(
            QCoreApplication::applicationFilePath(),
            {QString::fromLatin1(RunFailureProgram::kSwitch), RunFailureProgram::FailureTitle(m_file), m_said.Text()}))
        std::fprintf(stderr, "Quorvel: the failure could not be shown on %s.\n", qUtf8Printable(m_display));
    return status;
}
