#include "UpdaterMessages.h"

#include "core/QVMessages.h"
#include "core/RunningCopies.h"
#include "platform/AsyncSend.h"
#include "platform/InstanceMessenger.h"
#include "platform/MessageBox.h"

#include <QEventLoop>
#include <QSet>

UpdaterMessages::UpdaterMessages(platform::InstanceMessenger& messenger, RunningCopies& colRunningQuorvels,
                                 QObject* parent)
    : QObject(parent),
      m_messenger(messenger),
      m_copies(colRunningQuorvels),
      m_send(new platform::AsyncSend(messenger.Identifier(), platform::InstanceMessenger::DefaultFolder(), this))
{
    connect(&messenger, &platform::InstanceMessenger::QVMessageReceived, this, &UpdaterMessages::OnQVMessage,
            Qt::DirectConnection);
}

UpdaterMessages::~UpdaterMessages() = default;

void UpdaterMessages::AnnounceStart()
{
    (void)m_messenger.SendQVMessage(qvmStarted, platform::InstanceMessenger::BroadcastTarget);
}

void UpdaterMessages::NotifyOtherQuorvels(int32_t ID)
{
    for (int32_t handle : m_copies.Handles())
        (void)m_messenger.SendQVMessage(ID, handle);
}

void UpdaterMessages::OnQVMessage(int32_t ID, int32_t sender, int32_t*)
{
    switch (ID) {
    case qvmPresent:
        m_copies.Add(sender);
        break;
    case qvmStarted:
        if (m_copies.Add(sender) && sender != m_messenger.Identifier())
            (void)m_messenger.SendQVMessage(qvmPresent, sender);
        break;
    case qvmExiting:
        m_copies.Remove(sender);
        break;
    case qvmSettingsChanged:
        emit SettingsChanged();
        break;
    default:
        break;
    }
}

UpdaterMessages::ShutdownOutcome
UpdaterMessages::ShutdownOtherQuorvelsGracefully(const std::function<void(int32_t remaining)>& waiting)
{
    if (m_shuttingDown)
        return ShutdownOutcome::Aborted;
    m_shuttingDown = true;
    const QString title = QStringLiteral("QVUpdate");
    QSet<int32_t> asked;
    ShutdownOutcome outcome = ShutdownOutcome::Complete;
    for (;;) {
        // The list changes while answers are awaited: a copy that left before its turn is not asked.
        int32_t next = 0;
        for (int32_t handle : m_copies.Handles())
            if (handle != m_messenger.Identifier() && !asked.contains(handle)) {
                next = handle;
                break;
            }
        if (next == 0)
            break;
        asked.insert(next);
        QEventLoop loop;
        connect(m_send, &platform::AsyncSend::Completed, &loop, &QEventLoop::quit);
        (void)m_send->BeginAsyncSend(next, qvmShutdownRequest);
        int32_t reply = 0;
        while (!m_send->AsyncSendDone(reply)) {
            waiting(m_copies.Count() - 1);
            loop.exec();
        }
        if (reply == qvsrAborted) {
            outcome = ShutdownOutcome::Aborted;
        } else if (reply == qvsrCancelled) {
            platform::MsgBox(QStringLiteral("You selected to abort the shutdown of running copy of Quorvel. The "
                                            "uninstall operation has been aborted."),
                             platform::MsgButtons::OK, platform::MsgIcon::None, title);
            outcome = ShutdownOutcome::Cancelled;
        } else if (reply == qvsrBusy) {
            platform::MsgBox(QStringLiteral("A copy of Quorvel is running a script. Please manually stop this script "
                                            "and try your uninstall operation again."),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical, title);
            outcome = ShutdownOutcome::Busy;
        } else {
            // Closing, an answer of a program that does not know the request, or a copy that went away.
            continue;
        }
        break;
    }
    m_shuttingDown = false;
    return outcome;
}

void UpdaterMessages::CancelAsyncSend(int32_t result) { m_send->CancelAsyncSend(result); }
