// The start with the recovery copies that ended runs left: the real program
// without a display, where the offer goes to standard error and takes Cancel,
// which keeps every copy for a later start; and the window's answer Yes.

#include "MainWindowFixture.h"
#include "core/SessionRecovery.h"
#include "editor/frmEdit.h"
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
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

// Between the offer and the answer Yes, what the copy's name stands for is
// swapped for a link to the user's documents: nothing outside the folder the
// copies were listed in is opened, a copy is removed only once it is opened,
// and the box of copies not opened names it with the reason.
TEST_F(MainWindowTest, AYesOpensOnlyWhatTheOfferListedAndRemovesNothingItDidNotOpen)
{
    const QByteArray kOutside = "outside, must stay";
    const struct {
        const char* what;
        // Swaps the run folder or its copy's file; false when it cannot.
        std::function<bool(const QString& run, const QString& copy, const QString& documents)> swap;
        QString reason;
    } cases[] = {
        {"the run folder is moved aside and a link to the documents takes its name",
         [](const QString& run, const QString&, const QString& documents) {
             return QDir().rename(run, run + QStringLiteral(" moved")) && QFile::link(documents, run);
         },
         QStringLiteral("the folder it was listed in has been moved or replaced since")},
        {"the copy's file is moved aside and a link to a document takes its name",
         [](const QString&, const QString& copy, const QString& documents) {
             return QFile::rename(copy, copy + QStringLiteral(".moved")) &&
                    QFile::link(documents + QLatin1Char('/') + QFileInfo(copy).fileName(), copy);
         },
         QStringLiteral("it is not a regular file")},
    };
    // The entries below the recovery folder, none followed, but for the marks of the runs.
    const auto Copies = [] {
        const QString recovery = SessionRecovery::RecoveryFolder(mdlGeneral::GetConfigurationFolder());
        QStringList entries;
        QDirIterator below(recovery, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (below.hasNext())
            if (const QString entry = QDir(recovery).relativeFilePath(below.next()); !entry.endsWith(".lock"))
                entries.append(entry);
        entries.sort();
        return entries;
    };
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    // The start's own offer, of nothing yet.
    QCoreApplication::processEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir documents(QDir::home().filePath(QStringLiteral("Documents-XXXXXX")));
        QString run;
        {
            // The run that kept the copy has ended before the offer.
            SessionRecovery::RunCopies ended(mdlGeneral::GetConfigurationFolder());
            ASSERT_EQ(ended.Keep({{QStringLiteral("Data Window 1"), QStringLiteral("the kept text"), {}}}), QString());
            run = ended.Folder();
        }
        const QStringList names = QDir(run).entryList({QStringLiteral("*.txt")}, QDir::Files);
        ASSERT_EQ(names.size(), 1);
        const QString copy = run + QLatin1Char('/') + names.constFirst();
        QFile document(documents.filePath(names.constFirst()));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly) && document.write(kOutside) == kOutside.size());
        document.close();

        QStringList unread;
        bool swapped = false;
        QStringList swappedCopies;
        platform::SetMessageBoxHandler([&](const platform::MessageRequest& request) {
            if (request.text.contains(QStringLiteral("Open them now?"))) {
                swapped = c.swap(run, copy, documents.path());
                swappedCopies = Copies();
                return int(platform::vbYes);
            }
            if (request.text.contains(QStringLiteral("could not be opened whole")))
                unread = request.items;
            // Nothing opened is to be saved anywhere.
            return int(platform::vbNo);
        });
        window->OfferRecoveryCopies();
        ASSERT_TRUE(swapped);

        for (const frmEdit* editor : window->findChildren<frmEdit*>())
            EXPECT_NE(editor->Text().toUtf8(), kOutside) << "a document outside the listed folder was opened";
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        EXPECT_EQ(document.readAll(), kOutside);
        EXPECT_EQ(Copies(), swappedCopies) << "what was not opened stays";
        EXPECT_EQ(unread, QStringList(QStringLiteral("Data Window 1: %1 (%2/%3)")
                                          .arg(c.reason, QFileInfo(run).fileName(), names.constFirst())));
        platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbNo); });
        QDir(SessionRecovery::RecoveryFolder(mdlGeneral::GetConfigurationFolder())).removeRecursively();
    }
    Close(window);
}
