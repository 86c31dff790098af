// "Log Return Data Window to File": what the panel shows goes to the session's
// log as well, private to its user and kept within its size limit.

#include "MainWindowFixture.h"

#include "core/clsSettings.h"
#include "mainwindow/PanelLog.h"

#include <QTemporaryDir>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The log lies in the working folder: each test works in a folder of its own.
class PanelLogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_kept = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(m_kept);
        MainWindowTest::TearDown();
    }
    QString LogPath() const { return m_folder.filePath(PanelLog::SessionLogFile()); }

private:
    QTemporaryDir m_folder;
    QString m_kept;
};

TEST_F(PanelLogTest, ThePanelsTextsGoToThePrivateLogOnlyWhileLoggingIsOn)
{
    frmMain* window = Start();
    ASSERT_NE(window, nullptr);
    window->AddText(QStringLiteral("not logged"), QString(), 0, false, false, false, 0, 0, true);
    EXPECT_FALSE(QFile::exists(LogPath()));

    Globals()->objSettings->LogWindow = true;
    window->AddText(QStringLiteral("Received 3 bytes"), QString(), 0, true, false, false, 255, 0, true);
    window->AddText(QStringLiteral("a\rb\nc"), QString(), 0, false, false, false, 0, 0, false);
    EXPECT_EQ(Contents(LogPath()), QByteArray("Received 3 bytes\r\na\r\nb\r\nc"));
    EXPECT_EQ(QFile::permissions(LogPath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
        << "readable by its user only";
    Close(window);
}

TEST_F(PanelLogTest, PastItsLimitTheLogStartsAfreshAndKeepsThePreviousOne)
{
    const PanelLog log(LogPath(), 16);
    log.Append(QStringLiteral("0123456789"), true);
    log.Append(QStringLiteral("abcdefghij"), true);
    log.Append(QStringLiteral("ABC"), false);
    EXPECT_EQ(Contents(log.PreviousFileName()), QByteArray("0123456789\r\n"));
    EXPECT_EQ(Contents(LogPath()), QByteArray("abcdefghij\r\nABC"));
}

} // namespace
