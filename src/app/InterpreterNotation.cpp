#include "InterpreterNotation.h"

#include "printer/clsPrinter.h"
#include "script/clsScriptProcessor.h"

#include <memory>

NotationConverter InterpreterNotation()
{
    auto interpreter = std::make_shared<clsScriptProcessor>();
    // An empty profile: the notation of names and markers needs none.
    auto profile = std::make_shared<clsPrinter>();
    return [interpreter, profile](const QString& text, int32_t& status) {
        int32_t length = 0;
        int32_t loops = 1;
        return interpreter->PreviewIn(text, profile.get(), status, length, loops);
    };
}
