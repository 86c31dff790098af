#include "support/CoreFixture.h"

#include "app/Startup.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "platform/DebugOutput.h"

#include "SettingsFileWrites.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

namespace {
QStringList g_traceLines;

void KeepTraceLines(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (context.category && QByteArrayView(context.category) == "quorvel.trace")
        g_traceLines.append(text);
}

class StartupTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        g_traceLines.clear();
        m_previousHandler = qInstallMessageHandler(KeepTraceLines);
    }

    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        platform::SetTraceEnabled(false);
        CoreFixture::TearDown();
    }

    // Runs the windowless start-up with the command line's words.
    bool Prepare(const QStringList& arguments)
    {
        clsCommuncation connection;
        StartupCommandLine commandLine;
        bool justCreated = false;
        return Startup::PrepareCore(arguments, connection, commandLine, justCreated);
    }

private:
    QtMessageHandler m_previousHandler = nullptr;
};
} // namespace

TEST_F(StartupTest, TraceLinesAppearOnlyInDebuggingMode)
{
    Startup::WriteWelcome();
    ASSERT_TRUE(Prepare({}));
    EXPECT_TRUE(g_traceLines.isEmpty()) << qPrintable(g_traceLines.join(u'\n'));

    ASSERT_TRUE(Prepare({QStringLiteral("-DEBUG")}));
    EXPECT_TRUE(Globals()->DebugChecked());
    EXPECT_TRUE(g_traceLines.contains(QStringLiteral("Command line parsing complete.")));
    EXPECT_EQ(g_traceLines.last(), QStringLiteral("All settings loaded."));
}

TEST_F(StartupTest, LoadingWritesOnlyTheNewFile)
{
    SettingsFileWrites writes;
    ASSERT_TRUE(Prepare({}));
    EXPECT_EQ(writes.Count(), 2) << "the new file, then the first start's choice of the emulator";
    ASSERT_TRUE(Prepare({}));
    EXPECT_EQ(writes.Count(), 0);
}

TEST_F(StartupTest, TemporaryFilesOfSavesCutShortAreRemovedAndNothingElse)
{
    const auto write = [](const QString& name, int ageSeconds) {
        QFile file(ConfigurationFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("partial") == 7 && file.flush());
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    const QStringList leftovers = {QStringLiteral("QuorvelConfiguration.xml.qvsave.Ab3dE9"),
                                   QStringLiteral("PrinterState.tes.qvsave.x0Y1z2")};
    // Not ours, copies the user made, or a save another copy is still writing.
    const QStringList kept = {
        QStringLiteral("QuorvelConfiguration.xml.backup1"), QStringLiteral("notes.txt.qvsave.Ab3dE9"),
        QStringLiteral("QuorvelConfiguration.xml.Ab3dE9"),  QStringLiteral("QuorvelConfiguration.xml.Backup"),
        QStringLiteral("QuorvelConfiguration.xml.Bak001"),  QStringLiteral("QuorvelConfiguration.xml.old123"),
        QStringLiteral("QuorvelConfiguration.xml.Copy01"),  QStringLiteral("QuorvelConfiguration.xml.qvsave.Ab3dE"),
        QStringLiteral("PrinterState.tes.202612"),          QStringLiteral("PrinterState.tes.qvsave.q1w2e3")};
    for (const QString& name : leftovers + kept.mid(0, kept.size() - 1))
        write(name, 3600);
    write(kept.last(), 0);

    ASSERT_TRUE(Prepare({}));
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(ConfigurationFile(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(ConfigurationFile(name))) << name.toStdString();
}
