#include "script/clsScriptProcessor.h"

#include "FakeEditScriptForm.h"
#include "comm/ExecuteScriptDisplay.h"
#include "script/ScriptErrors.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

using namespace script;

namespace {

class FakeProgressWindow final : public ExecuteScriptDisplay {
public:
    explicit FakeProgressWindow(QStringList& log) : m_log(log) {}

    void Show() override { m_log.append(QStringLiteral("show")); }
    void DoHSUpdate() override { m_log.append(QStringLiteral("handshake")); }
    void Unload() override { m_log.append(QStringLiteral("unload")); }
    QString BufferCaption() const override { return {}; }
    void SetBufferCaption(const QString&) override {}
    void SetCounterCaption(const QString&) override {}
    void SetWaitHandshake(bool) override {}
    void ShowWaitHandshake(bool) override {}

private:
    QStringList& m_log;
};

// The host's side of a run: what the processor asked of it and of the
// progress window, in order.
class RunHost {
public:
    explicit RunHost(clsScriptProcessor& processor) : processor(processor), window(log)
    {
        processor.setProgressWindow(&window);
        QObject::connect(&processor, &clsScriptProcessor::ExternalRequest,
                         [this](int32_t& code, QByteArray& input, QByteArray& output, int32_t& result) {
                             Answer(code, input, output, result);
                         });
    }

    int32_t Run(const QString& script, int32_t loops = 1)
    {
        log.clear();
        int32_t status = 0;
        int32_t length = 0;
        (void)processor.SimpleIn(script, nullptr, status, length, loops, 0);
        return status;
    }

    clsScriptProcessor& processor;
    QStringList log;
    // The answer to the window-handle request, written into its input.
    QByteArray windowHandle;

private:
    void Answer(int32_t code, QByteArray& input, const QByteArray& output, int32_t result)
    {
        EXPECT_TRUE(input.isEmpty() && output.isEmpty() && result == 0) << "the processor asks with nothing";
        if (code == clsScriptProcessor::RequestMainWindowHandle) {
            EXPECT_TRUE(processor.Running());
            input = windowHandle;
            log.append(QStringLiteral("window handle"));
        } else if (code == clsScriptProcessor::RequestSaveDocument) {
            EXPECT_FALSE(processor.Running()) << "the run has ended";
            log.append(QStringLiteral("save after %1").arg(processor.LastError(), 0, 16));
        } else {
            ADD_FAILURE() << "request " << code;
        }
    }

    FakeProgressWindow window;
};

clsScriptCommandServices& Services(clsScriptProcessor& processor) { return processor; }

} // namespace

TEST(clsScriptProcessorRunTest, ARunAsksItsHostAtStartAndEnd)
{
    enum Act { Nothing, Cancel };
    const struct {
        const char* script;
        bool silent;
        int32_t saveRequest; // set by the first command, as SAVEFILE does
        Act act;
        int32_t status;
        QStringList log;
    } cases[] = {
        {"<65>", true, clsScriptCommandServices::SaveNone, Nothing, 0, {"window handle"}},
        {"<65>",
         false,
         clsScriptCommandServices::SaveNone,
         Nothing,
         0,
         {"window handle", "show", "handshake", "unload"}},
        {"<BOGUS>",
         false,
         clsScriptCommandServices::SaveNone,
         Nothing,
         ErrUnrecognizedCommand,
         {"window handle", "show", "handshake", "unload"}},
        {"<65>", true, clsScriptCommandServices::SaveAtRunEnd, Nothing, 0, {"window handle", "save after 0"}},
        {"<BOGUS>",
         true,
         clsScriptCommandServices::SaveAtRunEnd,
         Nothing,
         ErrUnrecognizedCommand,
         {"window handle", "save after 1002"}},
        {"<65>", true, clsScriptCommandServices::SaveOnSuccess, Nothing, 0, {"window handle", "save after 0"}},
        {"<BOGUS>", true, clsScriptCommandServices::SaveOnSuccess, Nothing, ErrUnrecognizedCommand, {"window handle"}},
        {"<65>", true, clsScriptCommandServices::SaveOnSuccess, Cancel, ErrCanceled, {"window handle"}},
        {"<65>",
         true,
         clsScriptCommandServices::SaveAtRunEnd,
         Cancel,
         ErrCanceled,
         {"window handle", "save after 1001"}},
        {"<65>",
         false,
         clsScriptCommandServices::SaveOnSuccess,
         Nothing,
         0,
         {"window handle", "show", "handshake", "unload", "save after 0"}},
        {"", false, clsScriptCommandServices::SaveNone, Nothing, 0, {}},
    };
    clsScriptProcessor processor;
    RunHost host(processor);
    const auto* current = &cases[0];
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool& cancel) {
        Services(processor).SetSaveRequest(current->saveRequest);
        cancel = current->act == Cancel;
    });
    for (const auto& c : cases) {
        current = &c;
        processor.setSilent(c.silent);
        EXPECT_EQ(host.Run(QString::fromLatin1(c.script)), c.status) << c.script;
        EXPECT_EQ(host.log, c.log) << c.script << " silent " << c.silent << " save " << c.saveRequest;
    }
}

TEST(clsScriptProcessorRunTest, TheSaveRequestServesOneRunOnly)
{
    clsScriptProcessor processor;
    RunHost host(processor);
    Services(processor).SetSaveRequest(clsScriptCommandServices::SaveOnSuccess);
    EXPECT_EQ(host.Run(QStringLiteral("<BOGUS>")), ErrUnrecognizedCommand);
    EXPECT_EQ(host.log, QStringList{"window handle"});
    EXPECT_EQ(host.Run(QStringLiteral("<65>")), 0);
    EXPECT_EQ(host.log, QStringList{"window handle"}) << "a refused save is dropped, not carried over";
}

TEST(clsScriptProcessorRunTest, TheSaveOptionMustBeAWord)
{
    clsScriptProcessor processor;
    RunHost host(processor);
    processor.setSilent(true);
    FakeEditScriptForm form;
    form.text = QStringLiteral("<SAVEFILE \"NOW\">");
    EXPECT_EQ(processor.FormIn(form, nullptr, clsScriptProcessor::RunOrdinary, false), ErrWrongParameterType);
    EXPECT_EQ(host.log, QStringList{"window handle"}) << "nothing is saved";
    host.log.clear();
    form.text = QStringLiteral("<SAVEFILE FORCED>");
    EXPECT_EQ(processor.FormIn(form, nullptr, clsScriptProcessor::RunOrdinary, false), 0);
    EXPECT_EQ(host.log, (QStringList{"window handle", "save after 0"}));
}

TEST(clsScriptProcessorRunTest, TheRequestIsMadeOncePerRunAndItsAnswerChangesNothing)
{
    clsScriptProcessor processor;
    RunHost host(processor);
    host.windowHandle = QByteArray::fromHex("78563412");
    int32_t nested = 0;
    QObject::connect(&processor, &clsScriptProcessor::ExternalRequest,
                     [&](int32_t&, QByteArray&, QByteArray&, int32_t&) {
                         int32_t status = 0;
                         int32_t length = 0;
                         int32_t loops = 1;
                         (void)processor.SimpleIn(QStringLiteral("x"), nullptr, status, length, loops, 0);
                         nested = status;
                     });
    int32_t status = 0;
    int32_t length = 0;
    int32_t loops = 3;
    host.log.clear();
    EXPECT_EQ(processor.SimpleIn(QStringLiteral("A<66>"), nullptr, status, length, loops, 0), "ABABAB");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(host.log, QStringList{"window handle"}) << "once for three passes";
    EXPECT_EQ(nested, ErrNotReady) << "a run started from the answer is refused";
}

TEST(clsScriptProcessorRunTest, FormInRunsShowTheWindowUnlessTheEditorRunsSilent)
{
    const struct {
        bool silent;
        bool runSilent;
        QStringList log;
    } cases[] = {
        {false, false, {"window handle", "show", "handshake", "unload", "save after 0"}},
        {false, true, {"window handle", "handshake", "unload", "save after 0"}},
        {true, false, {"window handle", "save after 0"}},
    };
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    RunHost host(processor);
    FakeEditScriptForm form;
    form.text = QStringLiteral("<65>");
    QList<EditScriptForm*> seen;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool&) {
        seen.append(processor.CurrentForm());
        Services(processor).SetSaveRequest(clsScriptCommandServices::SaveAtRunEnd);
    });
    QObject::connect(&processor, &clsScriptProcessor::ExternalRequest,
                     [&](int32_t& code, QByteArray&, QByteArray&, int32_t&) {
                         if (code == clsScriptProcessor::RequestSaveDocument)
                             seen.append(processor.CurrentForm());
                     });
    for (const auto& c : cases) {
        seen.clear();
        host.log.clear();
        processor.setSilent(c.silent);
        form.runSilent = c.runSilent;
        EXPECT_EQ(processor.FormIn(form, nullptr, clsScriptProcessor::RunOrdinary, false), 0);
        EXPECT_EQ(host.log, c.log) << c.silent << c.runSilent;
        ASSERT_GE(seen.size(), 2);
        EXPECT_EQ(seen.count(&form), seen.size()) << "the saved document is the one that ran";
        EXPECT_EQ(processor.CurrentForm(), nullptr);
    }
}

TEST(clsScriptProcessorRunTest, AFormInDuringARunIsRefusedAndLeavesTheRunsForm)
{
    clsScriptProcessor processor;
    processor.setOutputOption(clsScriptProcessor::OutputEventBytes);
    FakeEditScriptForm outer;
    FakeEditScriptForm inner;
    outer.text = QStringLiteral("<65>");
    inner.text = QStringLiteral("<66>");
    QList<int32_t> statuses;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool&) {
        statuses.append(processor.FormIn(inner, nullptr, clsScriptProcessor::RunOrdinary, false));
        EXPECT_EQ(processor.CurrentForm(), &outer);
    });
    EXPECT_EQ(processor.FormIn(outer, nullptr, clsScriptProcessor::RunOrdinary, false), 0);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses, QList<int32_t>(statuses.size(), ErrNotReady));
}

class clsScriptProcessorFaultTest : public CoreFixture {};

TEST_F(clsScriptProcessorFaultTest, AFaultEndsTheRunLikeAnErrorAndTheRunEndStillFollows)
{
    clsScriptProcessor processor;
    RunHost host(processor);
    processor.setSilent(false);
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool&) {
        Services(processor).SetSaveRequest(clsScriptCommandServices::SaveAtRunEnd);
        throw std::runtime_error("host fault");
    });
    EXPECT_EQ(host.Run(QStringLiteral("<65><66>")), ErrInternal);
    EXPECT_EQ(host.log, (QStringList{"window handle", "show", "handshake", "unload", "save after 1004"}));
    EXPECT_EQ(processor.LastError(), ErrInternal);
    EXPECT_FALSE(processor.Running());
    ASSERT_EQ(shownRecords.size(), 1);
    EXPECT_TRUE(shownRecords.front().contains(QStringLiteral("clsScriptProcessor:ElementsIn")))
        << shownRecords.front().toStdString();
}
