#include "script/clsScriptProcessor.h"

#include "platform/MessageBox.h"
#include "script/ScriptErrors.h"

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Quorvel Script Runtime Error");

} // namespace

int32_t clsScriptProcessor::ShowErrorMessage(bool& Reveal) const
{
    if (m_lastErrorTold)
        return 0;
    const QString code = script::ErrorString(m_lastError, m_lastWindowsError);
    if (!m_functionError.wasInFunction) {
        platform::MessageRequest request;
        request.text = QStringLiteral("%1 at %2.").arg(code).arg(m_lastErrorLocation);
        request.title = kTitle;
        request.helpContext = m_lastError;
        if (m_failedCommand.status == m_lastError && !m_failedCommand.text.isEmpty())
            request.detail = QStringLiteral("The command that failed: ") + m_failedCommand.text;
        platform::MsgBox(request);
        return 0;
    }
    // Without the function's place in the script there is nothing to reveal.
    const int32_t position = m_functionError.functionPosition;
    if (position < 0)
        Reveal = false;
    QString text = QStringLiteral("Within function call located at %1:\r\n%2 at offset %3")
                       .arg(m_lastErrorLocation)
                       .arg(code)
                       .arg(m_functionError.offset);
    text += position < 0 ? QStringLiteral(".")
                         : QStringLiteral(" (physical location %1).").arg(position + m_functionError.offset);
    const platform::ScriptErrorView view{m_functionError.sourceText, m_callStackText, m_functionError.offset,
                                         std::max(m_functionError.length, 1), Reveal};
    return platform::ScriptErrorBox(text, kTitle, view, m_lastError) == platform::vbYes ? 1 : 0;
}
