#include "FileHandOff.h"

#include "QVMessages.h"
#include "RunningCopies.h"
#include "clsGlobalObjects.h"
#include "clsSettings.h"
#include "platform/InstanceMessenger.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace FileHandOff {

using platform::InstanceMessenger;

int32_t PingInstance(InstanceMessenger& messenger, int32_t target)
{
    return messenger.SendLockingQVMessage(qvmPing, target, PingTimeLimitMs);
}

bool HandOffToRunningInstance(const QString& fileValue, InstanceMessenger& messenger, const RunningCopies& objQuorvels)
{
    if (!fileValue.isEmpty() && !Globals()->objSettings->CreateNewInstance()) {
        QCoreApplication::processEvents();
        (void)messenger.SendLockingQVMessage(qvmStarted, InstanceMessenger::BroadcastTarget);
        if (objQuorvels.Count() == 1)
            return false;
        for (int32_t handle : objQuorvels.Handles()) {
            if (handle == messenger.Identifier())
                continue;
            // An entry that is no live copy (an updater) ends the hand-off: this start runs on its own.
            if (PingInstance(messenger, handle) < qvPingAnswer)
                return false;
            // The running copy was started elsewhere: a name relative to this start's folder means nothing there.
            if (messenger.SendQVCopyDataString(qvcdOpenFile, QFileInfo(fileValue).absoluteFilePath(), handle))
                return true;
        }
    }
    (void)messenger.SendQVMessage(qvmStarted, InstanceMessenger::BroadcastTarget);
    return false;
}

} // namespace FileHandOff
