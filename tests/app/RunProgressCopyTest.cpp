// The run's side of its progress copy, against stand-in copies (small shell
// programs) that do what a real one can: read the run's lines and answer,
// say Cancel, end, crash, write nonsense, fall silent, or read nothing for a
// while. The run sends the latest state, takes the Cancel, and for every
// failure says one line, ends the copy and goes on; no copy starts for a job
// over before its window would show.

#include "app/RunProgressCopy.h"
#include "support/CountingScriptWork.h"
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace std::chrono_literals;

const QString kDisplay = QStringLiteral("the display named by DISPLAY (:42)");

RunProgressCopy::Program Shell(const QString& script)
{
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}};
}

// Runs the run's events until the condition holds or the time has passed.
bool PumpUntil(const std::function<bool()>& condition, int ms = 10000)
{
    const QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

void PumpFor(int ms)
{
    (void)PumpUntil([] { return false; }, ms);
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The state a copy reading the recorded lines shows; none for damaged lines.
std::optional<RunProgress::State> StateIn(const QString& path)
{
    RunProgress::StateReader reader;
    if (!reader.Add(Contents(path)))
        return std::nullopt;
    return reader.Current();
}

class RunProgressCopyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder;
    CountingScriptWork work;
};

} // namespace

TEST_F(RunProgressCopyTest, TheCopyIsSentTheLatestStateAndItsCancelReachesTheRun)
{
    const QString lines = Path("lines");
    RunProgressCopy copy(work, Shell(QStringLiteral("echo alive; echo cancel; exec cat > '%1'").arg(lines)), kDisplay,
                         {50ms, 5s, 5s, 20ms});
    testing::internal::CaptureStderr();
    copy.Show();
    copy.DoHSUpdate();
    copy.SetNote(QStringLiteral("a note"));
    for (int count = 0; count < 50; ++count) {
        copy.SetBufferCaption(QStringLiteral("%1 bytes written.").arg(count));
        PumpFor(5);
    }
    copy.SetWaitHandshake(true);
    copy.SetCounterCaption(QStringLiteral("1 of 3 loops complete."));
    RunProgress::State expected;
    expected.shown = true;
    expected.bufferCaption = QStringLiteral("49 bytes written.");
    expected.counterCaption = QStringLiteral("1 of 3 loops complete.");
    expected.handshake = {true, true, HandshakeBox::kWriteReadyText};
    expected.transmitPort = work.TransmitPort();
    expected.handshakePort = HandshakeBox::Port::Network;
    expected.note = QStringLiteral("a note");
    EXPECT_TRUE(PumpUntil([&] { return StateIn(lines) == expected && work.cancels == 1; }))
        << Contents(lines).toStdString();
    EXPECT_EQ(copy.BufferCaption(), expected.bufferCaption) << "a wait puts back the caption it found";
    copy.Unload();
    expected.shown = false;
    EXPECT_TRUE(PumpUntil([&] { return StateIn(lines) == expected; })) << Contents(lines).toStdString();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a copy that works is not mentioned";
}

TEST_F(RunProgressCopyTest, AJobOverBeforeItsWindowWouldShowStartsNoCopy)
{
    const QString started = Path("started");
    {
        RunProgressCopy copy(work, Shell(QStringLiteral("touch '%1'; echo alive; exec cat").arg(started)), kDisplay,
                             {300ms, 5s, 5s, 20ms});
        copy.Show();
        copy.DoHSUpdate();
        PumpFor(100);
        copy.Unload();
        PumpFor(500);
    }
    EXPECT_FALSE(QFile::exists(started));
}

// However the copy fails, the run says so once, in one line naming the
// display and why, ends the copy, and goes on being fed as before.
TEST_F(RunProgressCopyTest, EveryFailureOfTheCopyIsSaidOnceAndTheRunGoesOn)
{
    const QString pid = Path("pid");
    const QString record = QStringLiteral("echo $$ > '%1'; ").arg(pid);
    const struct {
        const char* what;
        RunProgressCopy::Program program;
        const char* said;
    } cases[] = {
        {"it ends", Shell(record + QStringLiteral("echo alive; exit 3")), "ended with status 3"},
        {"it crashes", Shell(record + QStringLiteral("echo alive; kill -SEGV $$")), "ended abnormally"},
        {"it writes nonsense", Shell(record + QStringLiteral("echo alive; echo nonsense; exec sleep 30")),
         "wrote a line that is none of its answers"},
        {"it never answers", Shell(record + QStringLiteral("exec sleep 30")),
         "did not answer within 0.5 s of its start"},
        {"it falls silent", Shell(record + QStringLiteral("echo alive; exec sleep 30")), "has not answered for 0.5 s"},
        {"it cannot start", {QStringLiteral("/nonexistent/quorvel"), {}}, "could not be started ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(pid);
        testing::internal::CaptureStderr();
        {
            RunProgressCopy copy(work, c.program, kDisplay, {0ms, 500ms, 500ms, 20ms});
            copy.Show();
            copy.DoHSUpdate();
            // The run goes on feeding it, well past every bound.
            QElapsedTimer clock;
            clock.start();
            for (int count = 0; !clock.hasExpired(1500); ++count) {
                copy.SetBufferCaption(QString::number(count));
                PumpFor(5);
            }
            copy.Unload();
            PumpFor(50);
            if (QFile::exists(pid)) {
                EXPECT_TRUE(qvtest::Ended(Contents(pid).trimmed().toLongLong())) << "the copy has been ended";
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(said.starts_with("Quorvel: the run's progress window on " + kDisplay.toStdString() + " " + c.said))
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(said.ends_with("; the job goes on without it.\n")) << said;
    }
}

// A copy that reads nothing (its display stalled inside its event loop)
// fills no memory of the run's and holds none of its steps: the states in
// between are dropped, and once the copy reads again it gets the latest.
TEST_F(RunProgressCopyTest, ACopyThatReadsNothingNeverHoldsTheRun)
{
    const QString go = Path("go");
    const QString lines = Path("lines");
    // It reads again when told, or after 20 s whatever happens.
    const QString script = QStringLiteral("i=0; while [ ! -e '%1' ] && [ $i -lt 200 ]; do echo alive; sleep 0.1; "
                                          "i=$((i+1)); done; exec cat > '%2'")
                               .arg(go, lines);
    RunProgressCopy copy(work, Shell(script), kDisplay, {0ms, 5s, 5s, 1ms});
    copy.Show();
    copy.DoHSUpdate();
    const QString wide(RunProgress::kMaxTextChars - 8, QLatin1Char('w'));
    QElapsedTimer clock;
    clock.start();
    int captions = 0;
    // About a megabyte of lines at one an interval: far more than a pipe holds.
    while (!clock.hasExpired(1000)) {
        copy.SetBufferCaption(QString::number(++captions) + wide);
        copy.SetCounterCaption(wide + QString::number(captions));
        QCoreApplication::processEvents();
    }
    EXPECT_LT(clock.elapsed(), 5000) << "feeding a copy that reads nothing takes the run no time";
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(PumpUntil([&] {
        const std::optional<RunProgress::State> read = StateIn(lines);
        return read && read->bufferCaption == copy.BufferCaption() &&
               read->counterCaption == wide + QString::number(captions);
    })) << "the latest state arrives";
    // What the pipe held (64 KiB, some 30 of these), one batch more, then the latest: a
    // queue without a bound would have kept a batch for every millisecond.
    const int sent = int(Contents(lines).count("\nbuffer ") + 1);
    EXPECT_LT(sent, 100) << "of " << captions << " captions, " << sent << " were sent";
}
