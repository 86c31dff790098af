#include "core/FileFunctions.h"
#include "core/FileLoadProgress.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mdlFileFunctions;

namespace {

// A bound no file of these tests comes near.
constexpr qint64 kAnySize = qint64(1) << 30;

// What a load showed, and the block at which it asks to cancel.
struct ProgressLog {
    int32_t cancelAt = -1;
    bool shown = false;
    bool closed = false;
    QString text;
    int32_t maximum = 0;
    QList<int32_t> values;
};

class RecordingProgress final : public FileLoadProgress {
public:
    explicit RecordingProgress(ProgressLog& log) : m_log(log) {}
    ~RecordingProgress() override { m_log.closed = true; }
    void Show(const QString& text, int32_t blocks) override
    {
        m_log.shown = true;
        m_log.text = text;
        m_log.maximum = blocks;
    }
    bool CancelRequested() override { return m_log.values.size() == m_log.cancelAt; }
    void SetProgress(int32_t remainingBlocks, const QString&) override { m_log.values.append(remainingBlocks); }

private:
    ProgressLog& m_log;
};

class FileLoadTest : public ::testing::Test {
protected:
    static constexpr int32_t kBlock = 16;

    void SetUp() override
    {
        m_previousBoxes = platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            messages.append(request.text);
            return 0;
        });
        m_previousProgress = SetFileLoadProgressFactory([this] { return std::make_unique<RecordingProgress>(log); });
    }
    void TearDown() override
    {
        platform::SetMessageBoxHandler(m_previousBoxes);
        SetFileLoadProgressFactory(m_previousProgress);
    }

    // A file of whole blocks and a rest, every byte telling its position.
    QString Write(int32_t blocks, int32_t rest)
    {
        QByteArray bytes;
        for (int32_t i = 0; i < blocks * kBlock + rest; ++i)
            bytes.append(char(i * 7 + i / 256));
        content = bytes;
        const QString path = m_folder.filePath(QStringLiteral("data.bin"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    ProgressLog log;
    QStringList messages;
    QByteArray content;
    QTemporaryDir m_folder;

private:
    platform::MessageBoxHandler m_previousBoxes;
    FileLoadProgressFactory m_previousProgress;
};

TEST_F(FileLoadTest, BlockLoadsReadTheWholeFileAndShowProgressForMoreThanEightBlocks)
{
    const struct {
        int32_t blocks, rest;
        bool progress, shown;
    } cases[] = {
        {9, 5, true, true}, {9, 0, true, true}, {8, 5, true, false}, {9, 5, false, false}, {0, 3, true, false},
    };
    for (const auto& c : cases) {
        log = ProgressLog();
        const QString path = Write(c.blocks, c.rest);
        int32_t size = -1;
        EXPECT_EQ(LoadFileWithProgress(path, kAnySize, size, c.progress, kBlock), content) << c.blocks << "+" << c.rest;
        EXPECT_EQ(size, content.size());
        EXPECT_EQ(log.shown, c.shown) << c.blocks << "+" << c.rest;
        EXPECT_EQ(log.closed, c.shown);
    }
    EXPECT_EQ(log.values, QList<int32_t>()) << "no display, no progress";

    log = ProgressLog();
    int32_t size = -1;
    LoadFileWithProgress(Write(9, 5), kAnySize, size, true, kBlock);
    EXPECT_EQ(log.text, QStringLiteral("Quorvel is loading the file 'data.bin'. Click Cancel to abort the load."));
    EXPECT_EQ(log.maximum, 9);
    EXPECT_EQ(log.values, (QList<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(messages.isEmpty());

    // A size given by the caller reads that many bytes from the start.
    size = 20;
    EXPECT_EQ(LoadFileWithProgress(Write(9, 5), kAnySize, size, false, kBlock), content.left(20));
}

TEST_F(FileLoadTest, CancelGivesNothingAndClosesTheDisplay)
{
    log.cancelAt = 3;
    int32_t size = -1;
    EXPECT_TRUE(LoadFileWithProgress(Write(12, 1), kAnySize, size, true, kBlock).isEmpty());
    EXPECT_EQ(size, 12 * kBlock + 1) << "the size keeps its value";
    EXPECT_EQ(log.values.size(), 3);
    EXPECT_TRUE(log.closed);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FileLoadTest, MissingFilesAreQuietAndUnreadableOnesAreReported)
{
    int32_t size = -1;
    EXPECT_TRUE(
        LoadFileWithProgress(m_folder.filePath(QStringLiteral("missing.bin")), kAnySize, size, true, kBlock).isEmpty());
    EXPECT_EQ(size, -1);
    EXPECT_TRUE(messages.isEmpty());

    // A folder exists but reads as no file.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
    size = -1;
    EXPECT_TRUE(
        LoadFileWithProgress(m_folder.filePath(QStringLiteral("folder")), kAnySize, size, false, kBlock).isEmpty());
    EXPECT_EQ(size, -1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Quorvel could not load the file folder from disk because the "
                                                      "following error occurred: ")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(". The read operation has been aborted.")));

    // More than the file holds reads past its end.
    messages.clear();
    size = 1000;
    EXPECT_TRUE(LoadFileWithProgress(Write(1, 0), kAnySize, size, false, kBlock).isEmpty());
    EXPECT_EQ(size, -1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Input past end of file")));
}

} // namespace
