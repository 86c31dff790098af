#include "script/clsStack.h"

#include "core/RaisedError.h"

namespace script {

void RaiseStackEmpty(const char* source)
{
    throw RaisedError(int32_t(0x80041414u), QString::fromLatin1(source), QStringLiteral("Stack is empty."));
}

} // namespace script
