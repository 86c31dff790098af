#include "InstanceMessages.h"

#include "InstanceMessagesHost.h"
#include "core/QVMessages.h"
#include "core/RunningCopies.h"
#include "core/SettingsFile.h"
#include "platform/InstanceMessenger.h"

#include <QCoreApplication>

#include <utility>

InstanceMessages::InstanceMessages(platform::InstanceMessenger& messenger, RunningCopies& objQuorvels,
                                   InstanceMessagesHost& host, QObject* parent)
    : QObject(parent),
      m_messenger(messenger),
      m_quorvels(objQuorvels),
      m_host(host)
{
    // Directly: the answer is read back as soon as the handler returns.
    connect(&messenger, &platform::InstanceMessenger::QVMessageReceived, this, &InstanceMessages::OnQVMessage,
            Qt::DirectConnection);
    connect(&messenger, &platform::InstanceMessenger::CopyDataReceived, this, &InstanceMessages::OnCopyData,
            Qt::DirectConnection);
}

void InstanceMessages::NotifyOtherQuorvels(int32_t ID)
{
    for (int32_t handle : m_quorvels.Handles())
        if (handle != m_messenger.Identifier())
            (void)m_messenger.SendQVMessage(ID, handle);
}

QList<clsCopyOpObject> InstanceMessages::TakePendingOperations() { return std::exchange(m_pending, {}); }

void InstanceMessages::OnQVMessage(int32_t ID, int32_t sender, int32_t* answer)
{
    switch (ID) {
    case qvmPresent:
        m_quorvels.Add(sender);
        break;
    case qvmStarted:
        m_quorvels.Add(sender);
        if (sender != m_messenger.Identifier())
            (void)m_messenger.SendQVMessage(qvmPresent, sender);
        break;
    case qvmExiting:
        m_quorvels.Remove(sender);
        break;
    case qvmSettingsChanged: {
        bool justCreated = false;
        // A file that cannot be read again has been shown to the user; the settings in memory stay.
        (void)mdlGeneral::LoadSettings(justCreated, true);
        emit SettingsReloaded();
        break;
    }
    case qvmQuit:
        QCoreApplication::quit();
        break;
    case qvmShutdownRequest:
        if (!m_host.IsAvailable())
            *answer = qvsrBusy;
        else
            *answer = m_host.RequestClose() ? qvsrClosing : qvsrCancelled;
        break;
    case qvmPing:
        *answer = qvPingAnswer;
        break;
    default:
        break;
    }
}

void InstanceMessages::OnCopyData(int32_t kind, const QByteArray& data, int32_t sender, int32_t* answer)
{
    // Only a copy this one knows may hand it work; a file name comes as whole UTF-16 characters.
    if (kind != qvcdOpenFile || !m_quorvels.Contains(sender) || data.isEmpty() || data.size() % 2 != 0)
        return;
    m_pending.append(clsCopyOpObject{kind, data});
    *answer = 1;
}
