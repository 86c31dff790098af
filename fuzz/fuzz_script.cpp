// Runs scripts through the interpreter with the output kept in memory: no
// connection, no windows.
#include "FuzzSupport.h"
#include "core/ErrorReporter.h"
#include "core/clsGlobalObjects.h"
#include "platform/CodePage1252.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"
#include "support/TempFolders.h"

#include <QElapsedTimer>

#include <algorithm>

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
    // The user also cancels at the host's first, second or third look, chosen
    // by the input's length, so that cancels land inside functions, loops and
    // deliveries as well as at the end of the time.
    const int cancelAtLook = int(size % 4);
    int looks = 0;
    QObject::connect(&processor, &clsScriptProcessor::IdleCheck, [&](bool& cancel) {
        if (++looks == cancelAtLook || running.hasExpired(kRunBudgetMs))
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
    // A cancelled run points at where it stopped: a byte of its own script.
    if (status == script::ErrCanceled)
        fuzz::Require(location < std::max(scriptLength, 1) && blamed <= scriptLength - location);
    return 0;
}
