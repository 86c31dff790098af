#include "emulator/DirectFileFeed.h"

#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr qint64 kBlock = DirectFileFeed::BlockBytes;

// A real file fed from a real descriptor; `during` runs on the file once the
// first block has gone, as another program's write would.
class DirectFileFeedTest : public ::testing::Test {
protected:
    struct Run {
        DirectFileFeed::Outcome outcome = DirectFileFeed::Outcome::Stopped;
        QByteArray fed;
        QString told;
    };

    Run Feed(const QByteArray& contents, const std::function<void(QFile&)>& during)
    {
        const QString name = folder.filePath(QStringLiteral("job.prn"));
        QFile writer(name);
        EXPECT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        writer.write(contents);
        writer.close();
        auto file = std::make_unique<QFile>(name);
        EXPECT_TRUE(file->open(QIODevice::ReadOnly));
        Run run;
        DirectFileFeed feed(std::move(file), [&](const QByteArray& block) {
            if (run.fed.isEmpty() && during) {
                QFile changed(name);
                EXPECT_TRUE(changed.open(QIODevice::ReadWrite));
                during(changed);
            }
            run.fed += block;
        });
        QEventLoop loop;
        QObject::connect(&feed, &DirectFileFeed::Finished, &loop, [&](DirectFileFeed::Outcome outcome) {
            run.outcome = outcome;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        feed.Start();
        loop.exec();
        run.told = feed.EndText(QStringLiteral("job.prn"));
        return run;
    }

    static QString Number(qint64 value) { return QLocale().toString(value); }

    QTemporaryDir folder;
};

TEST_F(DirectFileFeedTest, AFileFedWholeSaysSo)
{
    const QByteArray contents = QByteArray("Line\n").repeated(int(kBlock)).left(3 * kBlock - 7);
    const Run run = Feed(contents, nullptr);
    EXPECT_EQ(run.outcome, DirectFileFeed::Outcome::Complete);
    EXPECT_EQ(run.fed, contents);
    EXPECT_EQ(run.told, QStringLiteral("The send of job.prn ended: the emulator took the whole file, %1 of %1 bytes.")
                            .arg(Number(contents.size())));
}

// The file changes after the first block: the end says what the emulator took
// and what became of the file.
TEST_F(DirectFileFeedTest, AFileChangedDuringTheFeedSaysSo)
{
    const QByteArray contents = QByteArray(3 * kBlock, 'a');
    const QString total = Number(contents.size());
    struct Case {
        const char* what;
        std::function<void(QFile&)> change;
        DirectFileFeed::Outcome outcome;
        qint64 fed;
        QString told;
    };
    const Case cases[] = {
        {"truncated behind the read position", [](QFile& file) { ASSERT_TRUE(file.resize(1000)); },
         DirectFileFeed::Outcome::Shortened, kBlock,
         QStringLiteral("The send of job.prn ended early: the emulator took %1 of %2 bytes, not the whole file. The "
                        "file shrank from %2 to 1,000 bytes during the send.")
             .arg(Number(kBlock), total)},
        {"truncated ahead of the read position", [](QFile& file) { ASSERT_TRUE(file.resize(kBlock + 10)); },
         DirectFileFeed::Outcome::Shortened, kBlock + 10,
         QStringLiteral("The send of job.prn ended early: the emulator took %1 of %2 bytes, not the whole file. The "
                        "file shrank from %2 to %1 bytes during the send.")
             .arg(Number(kBlock + 10), total)},
        {"grown", [](QFile& file) { ASSERT_TRUE(file.seek(file.size()) && file.write("more") == 4); },
         DirectFileFeed::Outcome::Complete, contents.size(),
         QStringLiteral("The send of job.prn ended: the emulator took the whole file, %1 of %1 bytes. The file grew "
                        "from %1 to %2 bytes during the send; the bytes added were not sent.")
             .arg(total, Number(contents.size() + 4))},
        // Dated a second on, as a write a clock tick after the file was made is.
        {"rewritten in place",
         [](QFile& file) {
             ASSERT_TRUE(file.seek(2 * kBlock) && file.write("b") == 1 && file.flush());
             ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(1), QFileDevice::FileModificationTime));
         },
         DirectFileFeed::Outcome::Complete, contents.size(),
         QStringLiteral("The send of job.prn ended: the emulator took the whole file, %1 of %1 bytes. The file was "
                        "changed during the send: what the emulator took may mix old and new bytes.")
             .arg(total)},
    };
    for (const Case& c : cases) {
        const Run run = Feed(contents, c.change);
        EXPECT_EQ(run.outcome, c.outcome) << c.what;
        EXPECT_EQ(run.fed.size(), c.fed) << c.what;
        EXPECT_EQ(run.told, c.told) << c.what;
    }
}

} // namespace
