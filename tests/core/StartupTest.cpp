#include "support/CoreFixture.h"

#include "app/Startup.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "platform/DebugOutput.h"

#include "SettingsFileWrites.h"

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
    EXPECT_EQ(writes.Count(), 1) << "the new file, once";
    ASSERT_TRUE(Prepare({}));
    EXPECT_EQ(writes.Count(), 0);
}
