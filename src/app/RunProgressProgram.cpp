#include "RunProgressProgram.h"

#include "ProgramCopyStart.h"
#include "RunProgressLines.h"
#include "comm/ExecuteScriptWork.h"
#include "platform/DisplayHeartbeat.h"
#include "platform/QuestionProcess.h"
#include "script/commands/frmExecuteScript.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace RunProgressProgram {
namespace {

// The run at the other end of the lines: the port it named, and the Cancel
// that goes back to it. The run fits the handshake box itself and sends it.
class RunAtTheOtherEnd final : public ExecuteScriptWork {
public:
    explicit RunAtTheOtherEnd(const RunProgress::StateReader& lines) : m_lines(lines) {}

    QString TransmitPort() const override { return m_lines.Current().transmitPort; }
    HandshakeBox::Port HandshakePort() const override { return m_lines.Current().handshakePort; }
    void RequestCancel() override
    {
        static const QByteArray line = QByteArray(RunProgress::kCancelLine) + '\n';
        ssize_t written;
        do
            written = ::write(STDOUT_FILENO, line.constData(), size_t(line.size()));
        while (written < 0 && errno == EINTR);
    }

private:
    const RunProgress::StateReader& m_lines;
};

// The window shows the state it is sent; it shows and hides only when that
// changes, so that a window the user sent to the notification area stays there.
class ShownState {
public:
    explicit ShownState(frmExecuteScript& window) : m_window(window) {}

    void Apply(const RunProgress::State& state)
    {
        m_window.SetNote(state.note);
        m_window.ShowHandshake(state.handshake);
        m_window.SetBufferCaption(state.bufferCaption);
        m_window.SetCounterCaption(state.counterCaption);
        if (state.shown == m_shown)
            return;
        m_shown = state.shown;
        if (m_shown)
            m_window.Show();
        else
            m_window.Unload();
    }

private:
    frmExecuteScript& m_window;
    bool m_shown = false;
};

} // namespace

bool Called(int argc, char** argv) { return argc == 2 && std::strcmp(argv[1], kSwitch) == 0; }

int Main(int argc, char** argv)
{
    ProgramCopyStart start(argc, argv, QStringLiteral("Quorvel needs a display to show the run's progress"),
                           platform::kQuestionDisplayFailed);
    if (!start.Started())
        return platform::kQuestionDisplayFailed;
    // The window shows only once the run has something to show; the heartbeat
    // proves the display until then.
    start.Held().FirstWindowLater();

    RunProgress::StateReader lines;
    frmExecuteScript window(std::make_unique<RunAtTheOtherEnd>(lines), nullptr);
    // The person's keys stay where they were typing: a job's progress takes no focus.
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    ShownState shown(window);
    platform::DisplayHeartbeat heartbeat(STDOUT_FILENO);
    QObject::connect(&heartbeat, &platform::DisplayHeartbeat::RunGone, [] { QCoreApplication::exit(1); });
    QSocketNotifier run(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&run, &QSocketNotifier::activated, &run, [&] {
        char chunk[1 << 16];
        ssize_t got;
        do
            got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        while (got < 0 && errno == EINTR);
        if (got <= 0 || !lines.Add(QByteArray(chunk, got))) {
            run.setEnabled(false);
            QCoreApplication::exit(got == 0 ? 0 : 1);
            return;
        }
        shown.Apply(lines.Current());
    });
    return QApplication::exec();
}

} // namespace RunProgressProgram
