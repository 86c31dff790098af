#include "mainwindow/ScriptIdleCheck.h"

#include "comm/ExecuteScriptDisplay.h"
#include "comm/clsCommuncation.h"
#include "platform/MessageBox.h"
#include "script/clsScriptProcessor.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
constexpr int kFollowIntervalMs = 250;
}

ScriptIdleCheck::ScriptIdleCheck(clsScriptProcessor& processor, clsCommuncation& connection,
                                 ExecuteScriptDisplay& display)
    : m_processor(processor),
      m_connection(connection),
      m_display(display)
{
    m_follow.setInterval(kFollowIntervalMs);
    m_follow.callOnTimeout([this] { FollowTransfer(); });
}

void ScriptIdleCheck::IdleCheck(bool& Cancel)
{
    QCoreApplication::processEvents();
    const QLocale locale;
    m_shownBytes = -1;
    ShowBytesWritten();
    if (m_connection.InTransfer() && !m_follow.isActive())
        m_follow.start();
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
    if (m_connection.CancelPrint())
        Cancel = true;
}

void ScriptIdleCheck::FollowTransfer()
{
    // The last count of a run stays shown; a read's own caption is left alone
    // while no bytes go out.
    ShowBytesWritten();
    if (!m_connection.InTransfer())
        m_follow.stop();
}

void ScriptIdleCheck::ShowBytesWritten()
{
    const qint64 written = m_connection.AcknowledgedBytes();
    if (written == m_shownBytes)
        return;
    m_shownBytes = written;
    m_display.SetBufferCaption(QLocale().toString(written) + QStringLiteral(" bytes written."));
}
