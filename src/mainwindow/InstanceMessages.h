#pragma once
// The main window's side of the messages between running copies: keeps the
// list of running copies, answers pings and shutdown requests, and queues the
// files that other copies hand over.

#include "clsCopyOpObject.h"

#include <QList>
#include <QObject>

#include <cstdint>

class InstanceMessagesHost;
class RunningCopies;
namespace platform {
class InstanceMessenger;
}

class InstanceMessages final : public QObject {
    Q_OBJECT
public:
    // objQuorvels: the list this copy keeps of the running copies.
    InstanceMessages(platform::InstanceMessenger& messenger, RunningCopies& objQuorvels, InstanceMessagesHost& host,
                     QObject* parent = nullptr);

    // Tells every other copy in objQuorvels the message, without waiting.
    void NotifyOtherQuorvels(int32_t ID);

    // The operations handed over since the last call, in arrival order.
    QList<clsCopyOpObject> TakePendingOperations();

signals:
    // The settings file was read again after another program changed it.
    void SettingsReloaded();

private:
    void OnQVMessage(int32_t ID, int32_t sender, int32_t* answer);
    void OnCopyData(int32_t kind, const QByteArray& data, int32_t sender, int32_t* answer);

    platform::InstanceMessenger& m_messenger;
    RunningCopies& m_quorvels;
    InstanceMessagesHost& m_host;
    QList<clsCopyOpObject> m_pending;
};
