// The command-line run of long jobs on "Emulation Mode": the real program
// ends them with its status, whatever their length and whatever memory the
// system refuses.

#include "script/JobDocument.h"
#include "support/ProgramProcess.h"
#include "support/ReceiptJob.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Peak resident memory of a 200,000-line job: a few times the some 80 MiB it
// takes, far below what a report kept for every line of a page costs.
constexpr long kBoundKiB = 256 * 1024;

struct Ended {
    bool finished = false;
    int exitCode = -1;
    QByteArray standardError;
};

class EmulationRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        environment = qvtest::ProgramEnvironment(home);
        ASSERT_TRUE(qvtest::WriteProgramSettings(
            home, "<commsettings><Setting Name=\"TransmitPort\">Emulation Mode</Setting></commsettings>"));
    }

    Ended Run(const QByteArray& script)
    {
        JobDocument document;
        document.SetScriptBytes(script);
        const QString job = home.filePath(QStringLiteral("job.qvc"));
        QFile file(job);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(document.objCollection().GetSaveReadyData()) > 0);
        file.close();
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(QUORVEL_BINARY), {QStringLiteral("-EXE"), QStringLiteral("-FILE"), job});
        Ended ended;
        // Some seconds in the shipped build; minutes under the sanitizers on a loaded machine.
        ended.finished = program.waitForFinished(600000);
        if (!ended.finished) {
            program.kill();
            program.waitForFinished();
            return ended;
        }
        ended.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        ended.standardError = program.readAllStandardError();
        return ended;
    }

    QString ErrorLog() const
    {
        QFile log(home.filePath(QStringLiteral("config/Norvale/Quorvel/errlog.txt")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
};

// 200,000 lines at the emulator's pace, as receipts cut every 60 lines and as
// one page that is never cut: each ends with status 0, and in memory that
// follows what the command list can show rather than every line's report.
TEST_F(EmulationRun, TwoHundredThousandLinesEndWithStatusZeroInBoundedMemory)
{
    const struct {
        const char* what;
        QByteArray script;
    } jobs[] = {
        {"receipts", qvtest::ReceiptScript(200000)},
        {"one page never cut", "<LOOP 200000>" + qvtest::ReceiptLine(1) + "<CR><LF><ENDLOOP>"},
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.what);
        const Ended run = Run(job.script);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.standardError.left(2000).toStdString();
        EXPECT_TRUE(ErrorLog().isEmpty()) << ErrorLog().left(2000).toStdString();
#ifndef QV_SANITIZED_BUILD
        // The sanitizers' own bookkeeping takes several times the program's memory.
        EXPECT_LE(qvtest::LargestEndedProgramKiB(), kBoundKiB) << "KiB at the program's peak";
#endif
    }
}

// A page that is never cut grows its image until the system refuses the
// memory: the refusal is the program's own error, recorded, with status 1.
TEST_F(EmulationRun, AFailedAllocationWhileEmulatingIsRecordedAndEndsWithStatusOne)
{
#ifdef QV_SANITIZED_BUILD
    GTEST_SKIP() << "the address sanitizer's allocator takes the place of the one whose large allocations are made "
                    "to fail";
#endif
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_ALLOCATIONS));
    const Ended run = Run("<LOOP 20000>Hello World<CR><LF><ENDLOOP>");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.standardError.left(2000).toStdString();
    const QString log = ErrorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Error Description: Out of memory\r\n"))) << log.left(2000).toStdString();
}

} // namespace
