#pragma once
// A command-line run's progress window, shown by a short-lived copy of the
// program on the display (RunProgressProgram) that the run feeds with what
// changes (RunProgress::Feed) and that dies with the run. The copy's Cancel
// and close box cancel the run as the window's own do. Nothing the copy does
// holds, slows or ends the job: writes to it are queued one batch deep and
// the replies are read in the events the run pumps anyway. A copy that cannot
// start, ends, writes a line that is none of its answers, or falls silent
// (its display stalled or gone) is ended, said in one line on standard error,
// and the run goes on without it.

#include "RunProgressFeed.h"
#include "comm/ExecuteScriptDisplay.h"
#include "platform/DisplayHeartbeat.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <chrono>

class ExecuteScriptWork;

class RunProgressCopy final : public QObject, public ExecuteScriptDisplay {
    Q_OBJECT
public:
    struct Program {
        QString path;
        QStringList arguments;
    };
    struct Timing {
        // A job over by then shows no window: no copy starts for it.
        std::chrono::milliseconds showAfter{500};
        // Until the copy's first line: its platform's bounded start on a loaded machine.
        std::chrono::milliseconds startBound{15000};
        // After its first line: longer than the copy's heartbeat leaves between lines.
        std::chrono::milliseconds silence = platform::kHeartbeatSilence;
        std::chrono::milliseconds sendInterval = RunProgress::Feed::kInterval;
    };

    // display: where the copy shows, as a clause ("the display named by DISPLAY (:0)").
    RunProgressCopy(ExecuteScriptWork& work, Program program, QString display, Timing timing);
    RunProgressCopy(ExecuteScriptWork& work, Program program, QString display)
        : RunProgressCopy(work, std::move(program), std::move(display), Timing{})
    {
    }
    ~RunProgressCopy() override;
    RunProgressCopy(const RunProgressCopy&) = delete;
    RunProgressCopy& operator=(const RunProgressCopy&) = delete;

    // The line below the script's message; empty for none.
    void SetNote(const QString& note);

    void Show() override;
    void DoHSUpdate() override;
    void Unload() override;
    QString BufferCaption() const override;
    void SetBufferCaption(const QString& caption) override;
    void SetCounterCaption(const QString& caption) override;
    void SetWaitHandshake(bool ticked) override;
    void ShowWaitHandshake(bool visible) override;

signals:
    // The copy could not use its display (it ended with the status that
    // says so): no other copy of the run need try it again. sentence says
    // so, for the run to say unless a question's copy says it already.
    void DisplayFailed(const QString& sentence);

private:
    void Start();
    void Changed();
    void Send();
    void Read();
    void Look();
    void GiveUp(const QString& why);
    void End();

    ExecuteScriptWork& m_work;
    const Program m_program;
    const QString m_display;
    const Timing m_timing;
    RunProgress::Feed m_feed;
    RunProgress::AnswerReader m_answers;
    QProcess m_process;
    QTimer m_showDelay;
    QTimer m_sendTimer;
    QTimer m_watch;
    platform::HeartbeatWatch m_heard;
    bool m_started = false;
    bool m_answered = false;
    bool m_gaveUp = false;
};
