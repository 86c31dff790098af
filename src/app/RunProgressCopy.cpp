#include "RunProgressCopy.h"

#include "comm/ExecuteScriptWork.h"
#include "platform/BoundChild.h"
#include "platform/DisplayEnvironment.h"
#include "platform/PlatformStart.h"
#include "platform/QuestionProcess.h"

#include <cstdio>

// The copy's own bounds end a start that does not come up before the run gives up on it.
static_assert(RunProgressCopy::Timing{}.startBound >
              std::chrono::milliseconds(platform::kDisplayAnswerMs) + platform::PlatformStart::kBound);

namespace {
// How often the run looks for a copy that has fallen silent.
constexpr std::chrono::milliseconds kLookInterval{1000};
constexpr int kKilledMs = 5000;

QString Seconds(std::chrono::milliseconds span) { return QString::number(double(span.count()) / 1000.0); }
} // namespace

RunProgressCopy::RunProgressCopy(ExecuteScriptWork& work, Program program, QString display, Timing timing)
    : m_work(work),
      m_program(std::move(program)),
      m_display(std::move(display)),
      m_timing(timing),
      m_feed(timing.sendInterval),
      m_heard(timing.startBound)
{
    m_showDelay.setSingleShot(true);
    m_showDelay.setInterval(m_timing.showAfter);
    connect(&m_showDelay, &QTimer::timeout, this, &RunProgressCopy::Start);
    m_sendTimer.setSingleShot(true);
    connect(&m_sendTimer, &QTimer::timeout, this, &RunProgressCopy::Send);
    m_watch.setInterval(kLookInterval);
    connect(&m_watch, &QTimer::timeout, this, &RunProgressCopy::Look);
    // What the copy says of its display stays out of the job's standard
    // error: the run says in one line what became of its window.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &RunProgressCopy::Read);
    connect(&m_process, &QProcess::bytesWritten, this, &RunProgressCopy::Changed);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            GiveUp(QStringLiteral("could not be started (%1)").arg(m_process.errorString()));
    });
    connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == platform::kQuestionDisplayFailed && !m_gaveUp) {
            m_gaveUp = true;
            End();
            emit DisplayFailed(QStringLiteral("Quorvel: the run's progress window on %1 could not use the display, so "
                                              "the script's questions take their cautious answers too; the job goes "
                                              "on without it.")
                                   .arg(m_display));
            return;
        }
        GiveUp(status == QProcess::CrashExit ? QStringLiteral("ended abnormally")
                                             : QStringLiteral("ended with status %1").arg(code));
    });
}

RunProgressCopy::~RunProgressCopy() { End(); }

void RunProgressCopy::SetNote(const QString& note)
{
    m_feed.Latest().note = note;
    Changed();
}

void RunProgressCopy::Show()
{
    m_feed.Latest().shown = true;
    if (!m_started && !m_gaveUp && !m_showDelay.isActive())
        m_showDelay.start();
    Changed();
}

void RunProgressCopy::DoHSUpdate()
{
    RunProgress::State& state = m_feed.Latest();
    state.handshakePort = m_work.HandshakePort();
    state.transmitPort = m_work.TransmitPort();
    state.handshake.FitTo(state.handshakePort);
    Changed();
}

void RunProgressCopy::Unload()
{
    m_feed.Latest().shown = false;
    m_showDelay.stop();
    Changed();
}

QString RunProgressCopy::BufferCaption() const { return m_feed.Latest().bufferCaption; }

void RunProgressCopy::SetBufferCaption(const QString& caption)
{
    m_feed.Latest().bufferCaption = caption;
    Changed();
}

void RunProgressCopy::SetCounterCaption(const QString& caption)
{
    m_feed.Latest().counterCaption = caption;
    Changed();
}

void RunProgressCopy::SetWaitHandshake(bool ticked)
{
    m_feed.Latest().handshake.ticked = ticked;
    Changed();
}

void RunProgressCopy::ShowWaitHandshake(bool visible)
{
    m_feed.Latest().handshake.shown = visible;
    Changed();
}

void RunProgressCopy::Start()
{
    if (m_started || m_gaveUp || !m_feed.Latest().shown)
        return;
    m_started = true;
    m_heard = platform::HeartbeatWatch(m_timing.startBound);
    platform::StartBoundToThisProcess(m_process, m_program.path, m_program.arguments);
    if (m_gaveUp)
        return;
    m_watch.start();
    Changed();
}

// Lines go when they are due and what went before has left; bytesWritten
// brings the run back here once it has.
void RunProgressCopy::Changed()
{
    if (!m_started || m_gaveUp || m_sendTimer.isActive() || m_process.bytesToWrite() > 0)
        return;
    const std::optional<RunProgress::Feed::Clock::time_point> due = m_feed.Due();
    if (!due)
        return;
    const RunProgress::Feed::Clock::time_point now = RunProgress::Feed::Clock::now();
    m_sendTimer.start(*due <= now ? std::chrono::milliseconds(0)
                                  : std::chrono::ceil<std::chrono::milliseconds>(*due - now));
}

void RunProgressCopy::Send()
{
    const QByteArray lines = m_feed.Take(RunProgress::Feed::Clock::now(), m_process.bytesToWrite());
    if (!lines.isEmpty())
        m_process.write(lines);
    Changed();
}

void RunProgressCopy::Read()
{
    const std::optional<QList<RunProgress::Answer>> answers = m_answers.Add(m_process.readAllStandardOutput());
    if (!answers)
        return GiveUp(QStringLiteral("wrote a line that is none of its answers"));
    for (const RunProgress::Answer answer : *answers) {
        if (!m_answered) {
            m_answered = true;
            m_heard = platform::HeartbeatWatch(m_timing.silence);
        }
        m_heard.Heard();
        if (answer == RunProgress::Answer::Cancel)
            m_work.RequestCancel();
    }
}

void RunProgressCopy::Look()
{
    if (!m_heard.Silent())
        return;
    GiveUp(m_answered ? QStringLiteral("has not answered for %1 s").arg(Seconds(m_timing.silence))
                      : QStringLiteral("did not answer within %1 s of its start").arg(Seconds(m_timing.startBound)));
}

void RunProgressCopy::GiveUp(const QString& why)
{
    if (m_gaveUp)
        return;
    m_gaveUp = true;
    End();
    std::fprintf(stderr, "Quorvel: the run's progress window on %s %s; the job goes on without it.\n",
                 qUtf8Printable(m_display), qUtf8Printable(why));
}

void RunProgressCopy::End()
{
    m_showDelay.stop();
    m_sendTimer.stop();
    m_watch.stop();
    disconnect(&m_process, nullptr, this, nullptr);
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(kKilledMs);
}
