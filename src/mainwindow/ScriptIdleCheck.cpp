#include "mainwindow/ScriptIdleCheck.h"

#include "comm/ExecuteScriptDisplay.h"
#include "comm/clsCommuncation.h"
#include "platform/MessageBox.h"
#include "script/clsScriptProcessor.h"

#include <QCoreApplication>
#include <QLocale>

void ScriptIdleCheck::IdleCheck(bool& Cancel)
{
    QCoreApplication::processEvents();
    const QLocale locale;
    m_display.SetBufferCaption(locale.toString(m_connection.BytesWritten) + QStringLiteral(" bytes written."));
    const int32_t pass = m_processor.LoopCurrent();
    const int32_t passes = m_processor.LoopMax();
    if (pass != m_shownPass && passes > 1) {
        m_shownPass = pass;
        m_display.SetCounterCaption(locale.toString(pass - 1) + QStringLiteral(" of ") + locale.toString(passes) +
                                    QStringLiteral(" loops complete."));
    }
    if (bolPauseScript) {
        bolPauseScript = false;
        if (platform::MsgBox(QStringLiteral("Script execution is paused. To continue script execution, click OK. To "
                                            "cancel execution, click Cancel."),
                             platform::MsgButtons::OKCancel, platform::MsgIcon::Information) == platform::vbCancel)
            Cancel = true;
    }
    // Ctrl+Break and the progress window's Cancel set only the connection's flag.
    if (m_connection.CancelPrint)
        Cancel = true;
}
