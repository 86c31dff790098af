#include "QuestionProcess.h"

#include "BoundedWait.h"

#include <QProcess>

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kShowingLine[] = "showing";
constexpr char kAnswerStart[] = "answer ";
// How long a program that has answered may take to end by itself.
constexpr int kEndGraceMs = 1000;
constexpr int kKilledMs = 5000;

// What the program has written so far, read as the protocol's lines: at most
// one "showing", then the answer; anything else breaks it.
class Transcript {
public:
    void Add(const QByteArray& bytes)
    {
        if (m_broken || m_answer)
            return;
        m_pending += bytes;
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0 && !m_broken; end = m_pending.indexOf('\n')) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            const QByteArray answer = line.mid(qsizetype(sizeof kAnswerStart) - 1);
            if (!m_showing && line == kShowingLine)
                m_showing = true;
            else if (line.startsWith(kAnswerStart) && answer.size() <= kMaxAnswerBytes)
                m_answer = answer;
            else
                m_broken = true;
            if (m_answer)
                return;
        }
        m_broken |= m_pending.size() > kMaxAnswerBytes + qsizetype(sizeof kAnswerStart);
    }

    bool Showing() const { return m_showing; }
    const std::optional<QByteArray>& Answer() const { return m_answer; }
    bool Broken() const { return m_broken; }

private:
    QByteArray m_pending;
    bool m_showing = false;
    std::optional<QByteArray> m_answer;
    bool m_broken = false;
};

// Runs the event loop until step() is true (true), the limit passes or the
// wait is cancelled (false); the program's output and its end wake it.
bool Wait(QProcess& process, int limitMs, const std::function<bool()>& cancelled, const std::function<bool()>& step)
{
    BoundedWait wait(limitMs);
    wait.WakeOn(&process, &QProcess::readyReadStandardOutput);
    wait.WakeOn(&process, &QProcess::finished);
    wait.WakeOn(&process, &QProcess::errorOccurred);
    if (cancelled)
        wait.EndWhen(cancelled);
    return wait.Until(step);
}

QString Failure(const QProcess& process, const Transcript& transcript, int showingMs)
{
    if (process.error() == QProcess::FailedToStart)
        return QStringLiteral("its program could not be started (%1)").arg(process.errorString());
    if (transcript.Broken())
        return QStringLiteral("its program wrote no answer that can be read");
    const bool showing = transcript.Showing();
    if (process.state() != QProcess::NotRunning)
        return QStringLiteral("its window did not show within %1 s").arg(double(showingMs) / 1000.0);
    if (process.exitStatus() == QProcess::CrashExit)
        return showing ? QStringLiteral("its window ended abnormally without an answer")
                       : QStringLiteral("its program ended abnormally before its window showed");
    return (showing ? QStringLiteral("its window closed with status %1 without an answer")
                    : QStringLiteral("its program ended with status %1 before its window showed"))
        .arg(process.exitCode());
}

// A program that answered ends by itself; any other is ended.
void End(QProcess& process, bool answered)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.closeWriteChannel();
    if (answered)
        (void)Wait(process, kEndGraceMs, {}, [&process] { return process.state() == QProcess::NotRunning; });
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(kKilledMs);
}

bool WriteAll(int descriptor, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

} // namespace

QuestionOutcome AskInProgram(const QuestionProgram& program, const QByteArray& request,
                             const std::function<bool()>& cancelled, int showingMs)
{
    QuestionOutcome outcome;
    if (request.size() > kMaxRequestBytes || request.contains('\n')) {
        outcome.failure = QStringLiteral("the question is too large to show (%1 bytes)").arg(request.size());
        return outcome;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Its window must not outlive the asker: killed or crashed, the asker
    // cannot end it, and a program stuck on its display reads no end of input.
    const pid_t asker = ::getpid();
    process.setChildProcessModifier([asker] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != asker)
            ::_exit(1);
    });
    process.start(program.path, program.arguments);
    process.write(request + '\n');
    Transcript transcript;
    const auto over = [&] {
        transcript.Add(process.readAllStandardOutput());
        return transcript.Broken() || transcript.Answer() || process.state() == QProcess::NotRunning;
    };
    if (Wait(process, showingMs, cancelled, [&] { return over() || transcript.Showing(); }) && !over())
        (void)Wait(process, BoundedWait::NoLimit, cancelled, over);
    if (transcript.Answer() && !transcript.Broken())
        outcome.answer = transcript.Answer();
    else if (cancelled && cancelled())
        outcome.cancelled = true;
    else
        outcome.failure = Failure(process, transcript, showingMs);
    End(process, outcome.answer.has_value());
    return outcome;
}

std::optional<QByteArray> ReadQuestion(int descriptor)
{
    QByteArray line;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        line.append(chunk, got);
        if (const qsizetype end = line.indexOf('\n', line.size() - got); end >= 0) {
            if (end != line.size() - 1 || end > kMaxRequestBytes)
                return std::nullopt;
            line.chop(1);
            return line;
        }
        if (line.size() > kMaxRequestBytes)
            return std::nullopt;
    }
}

bool TellShowing(int descriptor) { return WriteAll(descriptor, QByteArray(kShowingLine) + '\n'); }

bool TellAnswer(int descriptor, const QByteArray& answer)
{
    return answer.size() <= kMaxAnswerBytes && !answer.contains('\n') &&
           WriteAll(descriptor, kAnswerStart + answer + '\n');
}

} // namespace platform
