#include "mainwindow/ScriptIdleCheck.h"

#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"
#include "support/ConnectionFixture.h"
#include "support/RecordingDisplay.h"

#include <QLocale>

#include <gtest/gtest.h>

class ScriptIdleCheckTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        idle = std::make_unique<ScriptIdleCheck>(processor, *connection, display);
        QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [this](bool& cancel) { idle->IdleCheck(cancel); });
    }

    int32_t Run(const char* script, int32_t loops)
    {
        int32_t status = 0;
        int32_t length = 0;
        (void)processor.SimpleIn(QString::fromLatin1(script), nullptr, status, length, loops, 0);
        return status;
    }

    clsScriptProcessor processor;
    RecordingDisplay display;
    std::unique_ptr<ScriptIdleCheck> idle;
};

TEST_F(ScriptIdleCheckTest, ProgressLinesFollowTheRun)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    connection->BytesWritten = 1234567;
    EXPECT_EQ(Run("<65><66>", 3), 0);
    EXPECT_EQ(display.caption, "1,234,567 bytes written.") << "grouped as the user reads numbers";
    EXPECT_EQ(display.counters,
              (QStringList{"0 of 3 loops complete.", "1 of 3 loops complete.", "2 of 3 loops complete."}))
        << "once per pass";
    display.counters.clear();
    EXPECT_EQ(Run("<65>", 1), 0);
    EXPECT_TRUE(display.counters.isEmpty()) << "a single pass shows no count";
    QLocale::setDefault(saved);
}

TEST_F(ScriptIdleCheckTest, PauseAsksAndCancelEndsTheRun)
{
    answers = {platform::vbOK, platform::vbCancel};
    idle->bolPauseScript = true;
    EXPECT_EQ(Run("<65><66>", 1), 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "Script execution is paused. To continue script execution, click OK. To cancel "
                             "execution, click Cancel.");
    EXPECT_FALSE(idle->bolPauseScript);
    idle->bolPauseScript = true;
    EXPECT_EQ(Run("<65><66>", 1), script::ErrCanceled);

    connection->CancelPrint = true;
    EXPECT_EQ(Run("<65><66>", 1), script::ErrCanceled) << "the progress window's Cancel";
}
