#include "QuestionProcess.h"

#include "BoundChild.h"
#include "BoundedWait.h"

#include <QProcess>

#include <cerrno>

#include <unistd.h>

namespace platform {
namespace {

constexpr char kShowingLine[] = "showing";
constexpr char kAnswerStart[] = "answer ";
// How long a program that has answered may take to end by itself.
constexpr int kEndGraceMs = 1000;
constexpr int kKilledMs = 5000;

// What the program has written so far, read as the protocol's lines: at most
// one "showing", heartbeats, then the answer; anything else breaks it.
class Transcript {
public:
    // Whether the bytes hold a sign that the display answered (the window
    // showing, a heartbeat).
    bool Add(const QByteArray& bytes)
    {
        if (m_broken || m_answer)
            return false;
        bool heard = false;
        m_pending += bytes;
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0 && !m_broken; end = m_pending.indexOf('\n')) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            const QByteArray answer = line.mid(qsizetype(sizeof kAnswerStart) - 1);
            if (line == kHeartbeatLine)
                heard = true;
            else if (!m_showing && line == kShowingLine)
                heard = m_showing = true;
            else if (line.startsWith(kAnswerStart) && answer.size() <= kMaxAnswerBytes)
                m_answer = answer;
            else
                m_broken = true;
            if (m_answer)
                return heard;
        }
        m_broken |= m_pending.size() > kMaxAnswerBytes + qsizetype(sizeof kAnswerStart);
        return heard;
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

// How often a wait looks whether the program has gone silent.
constexpr int kSilenceCheckMs = 100;

QString Seconds(std::chrono::milliseconds span) { return QString::number(std::chrono::duration<double>(span).count()); }

// Runs the event loop until step() is true (true), the limit passes or the
// wait is cancelled (false); the program's output and its end wake it, and so
// does the time, so that a program that has gone silent is found.
bool Wait(QProcess& process, int limitMs, const std::function<bool()>& cancelled, const std::function<bool()>& step)
{
    BoundedWait wait(limitMs);
    wait.WakeOn(&process, &QProcess::readyReadStandardOutput);
    wait.WakeOn(&process, &QProcess::finished);
    wait.WakeOn(&process, &QProcess::errorOccurred);
    wait.WakeEvery(kSilenceCheckMs);
    if (cancelled)
        wait.EndWhen(cancelled);
    return wait.Until(step);
}

// The program ended as one that could not use its display before its window showed.
bool DisplayFailed(const QProcess& process, const Transcript& transcript)
{
    return !transcript.Showing() && process.state() == QProcess::NotRunning &&
           process.exitStatus() == QProcess::NormalExit && process.exitCode() == kQuestionDisplayFailed;
}

QString Failure(const QProcess& process, const Transcript& transcript, const QuestionBounds& bounds)
{
    if (process.error() == QProcess::FailedToStart)
        return QStringLiteral("its program could not be started (%1)").arg(process.errorString());
    if (transcript.Broken())
        return QStringLiteral("its program wrote no answer that can be read");
    const bool showing = transcript.Showing();
    if (process.state() != QProcess::NotRunning)
        return showing ? QStringLiteral("its window stopped answering for %1 s").arg(Seconds(bounds.silence))
                       : QStringLiteral("its window did not show within %1 s")
                             .arg(Seconds(std::chrono::milliseconds(bounds.showingMs)));
    if (DisplayFailed(process, transcript))
        return QStringLiteral("its program could not use the display");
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
                             const std::function<bool()>& cancelled, const QuestionBounds& bounds)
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
    StartBoundToThisProcess(process, program.path, program.arguments);
    process.write(request + '\n');
    Transcript transcript;
    // Until the window shows, each heartbeat (the platform is up, the display
    // answers) gives it the whole bound again; once it shows, the person
    // takes as long as they take, but a window whose display stopped
    // answering, or whose program stopped, holds nobody.
    HeartbeatWatch starting(std::chrono::milliseconds(bounds.showingMs));
    HeartbeatWatch shown(bounds.silence);
    const auto over = [&] {
        if (transcript.Add(process.readAllStandardOutput())) {
            starting.Heard();
            shown.Heard();
        }
        return transcript.Broken() || transcript.Answer() || process.state() == QProcess::NotRunning;
    };
    (void)Wait(process, BoundedWait::NoLimit, cancelled,
               [&] { return over() || (transcript.Showing() ? shown : starting).Silent(); });
    if (transcript.Answer() && !transcript.Broken())
        outcome.answer = transcript.Answer();
    else if (cancelled && cancelled())
        outcome.cancelled = true;
    else
        outcome.failure = Failure(process, transcript, bounds);
    outcome.displayFailed = !outcome.failure.isEmpty() && DisplayFailed(process, transcript);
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
