// The real program's start with the recovery copies that ended runs left,
// without a display: the offer goes to standard error and takes Cancel, which
// keeps every copy for a later start.

#include "core/SessionRecovery.h"
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr qint64 kMiB = qint64(1) << 20;

// The most memory the process has held so far, in KiB, as the system counts it.
qint64 PeakKiB(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    return -1;
}

// A text file of label lines, of the size.
bool WriteText(const QString& path, qint64 bytes)
{
    const QByteArray line = "Item 0001  Widget, blue, large     12.50 \xe2\x82\xac\r\n";
    QByteArray block;
    while (block.size() + line.size() <= kMiB)
        block += line;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qint64 written = 0; written < bytes; written += block.size())
        if (file.write(block.left(qsizetype(std::min<qint64>(block.size(), bytes - written)))) < 0)
            return false;
    return true;
}

struct Offered {
    bool offered = false;
    qint64 peakKiB = -1;
    QByteArray standardError;
};

// Starts the program in the home and ends it as the session's end does once
// it has made its offer; its peak memory until then.
Offered StartUntilOffered(const QTemporaryDir& home)
{
    QProcess program;
    program.setProcessEnvironment(qvtest::ProgramEnvironment(home));
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(QUORVEL_BINARY), {});
    Offered run;
    if (!program.waitForStarted())
        return run;
    const QDeadlineTimer deadline(120000);
    while (!run.standardError.contains("Open them now?") && program.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        program.waitForReadyRead(20);
        run.standardError += program.readAllStandardError();
    }
    run.offered = run.standardError.contains("Open them now?");
    run.peakKiB = PeakKiB(program.processId());
    const qvtest::ProgramEnd end = qvtest::EndSession(program);
    run.standardError += end.standardError;
    return run;
}

} // namespace

// Ten copies of 60 MB are checked before the offer a piece at a time and read
// only when opened: the start that offers them holds no more memory than one
// that offers a single small copy, give or take far less than three of them
// (each read and held whole, they took 1.3 GB).
TEST(RecoveryOfferRunTest, TenLargeCopiesAreOfferedWithoutBeingHeld)
{
    constexpr int kCopies = 10;
    constexpr qint64 kCopyBytes = 60 * kMiB;
    constexpr qint64 kMostExtraKiB = 150 * 1024;
    const auto start = [](int copies, qint64 bytes) {
        QTemporaryDir home;
        const QString configuration = home.filePath(QStringLiteral("config/Norvale/Quorvel"));
        EXPECT_TRUE(qvtest::WriteProgramSettings(home, {}));
        QString folder;
        {
            // The run that kept the copies has ended before the program starts.
            SessionRecovery::RunCopies run(configuration);
            EXPECT_EQ(run.Keep({{QStringLiteral("Data Window 1"), QStringLiteral("small"), {}}}), QString());
            folder = run.Folder();
        }
        for (int copy = 0; copy < copies; ++copy)
            EXPECT_TRUE(WriteText(folder + QStringLiteral("/%1Large %2.txt").arg(QString(32, u'a')).arg(copy), bytes));
        return StartUntilOffered(home);
    };
    const Offered small = start(0, 0);
    ASSERT_TRUE(small.offered) << small.standardError.toStdString();
    const Offered large = start(kCopies, kCopyBytes);
    ASSERT_TRUE(large.offered) << large.standardError.toStdString();
    EXPECT_TRUE(large.standardError.contains("(11 in all)")) << large.standardError.toStdString();
    EXPECT_GT(small.peakKiB, 0);
    EXPECT_LE(large.peakKiB, small.peakKiB + kMostExtraKiB)
        << "KiB at the peak with ten large copies, against " << small.peakKiB << " with one small one";
}
