// Runs scripts through the interpreter with the output kept in memory: no
// connection, no windows.
#include "FuzzSupport.h"
#include "core/ErrorReporter.h"
#include "core/clsGlobalObjects.h"
#include "platform/CodePage1252.h"
#include "script/clsScriptProcessor.h"
#include "support/TempFolders.h"

#include <QElapsedTimer>

namespace {
// How long a run may take before the host cancels it, so that a script that
// loops for ever as written ends like one the user stops. The interpreter asks
// the host at a bounded rate, not after every command, so the budget is time.
constexpr qint64 kRunBudgetMs = 500;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qvtest::IsolateUserFolders();
    fuzz::StartApplication(argc, argv);
    fuzz::SilenceMessages();
    ErrorReporter::SetPrompt([](const QString&) { return ErrorReporter::ChoiceResume; });
    CreateGlobals();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString script = platform::FromCp1252(bytes);
    clsScriptProcessor processor;
    QElapsedTimer running;
    running.start();
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&running](bool& cancel) {
        if (running.hasExpired(kRunBudgetMs))
            cancel = true;
    });
    int32_t status = 0;
    int32_t length = 0;
    int32_t loops = 1;
    const QByteArray output = processor.SimpleIn(script, nullptr, status, length, loops, 0);
    if (status == 0) {
        fuzz::Require(length == output.size());
        return 0;
    }
    // An error blames text within the script.
    const int32_t location = processor.LastErrorLocation();
    const int32_t blamed = processor.LastErrorLength();
    const int32_t scriptLength = int32_t(platform::ToCp1252(script).size());
    fuzz::Require(location >= 0 && location <= scriptLength);
    fuzz::Require(location + blamed <= scriptLength || (location == scriptLength && blamed == 1));
    return 0;
}
