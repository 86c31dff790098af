#include "script/clsStack.h"

#include "core/clsRuntimeError.h"

namespace script {

void RaiseStackEmpty(const char* source)
{
    throw clsRuntimeError(int32_t(0x80041414u), QString::fromLatin1(source), QStringLiteral("Stack is empty."));
}

} // namespace script
