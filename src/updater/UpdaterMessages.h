#pragma once
// The updater's side of the messages between running copies: it announces
// itself, keeps the list of copies, tells them when it leaves or changed the
// settings, and asks every other copy to close before the core is replaced.

#include <QObject>

#include <cstdint>
#include <functional>

class RunningCopies;
namespace platform {
class AsyncSend;
class InstanceMessenger;
} // namespace platform

// The answer the updater itself gives a shutdown request its user cancelled.
inline constexpr int32_t qvsrAborted = 166;

class UpdaterMessages final : public QObject {
    Q_OBJECT
public:
    enum class ShutdownOutcome { Complete, Aborted, Cancelled, Busy };

    UpdaterMessages(platform::InstanceMessenger& messenger, RunningCopies& colRunningQuorvels,
                    QObject* parent = nullptr);
    ~UpdaterMessages() override;

    // Tells every running copy, this one included, that the updater started.
    void AnnounceStart();
    // Sends the ID to every listed copy, this one included, without waiting.
    void NotifyOtherQuorvels(int32_t ID);

    // Asks each other listed copy in turn to close and waits for its answer;
    // waiting(remaining) runs while an answer is awaited. The user is told
    // about a copy that refused.
    ShutdownOutcome ShutdownOtherQuorvelsGracefully(const std::function<void(int32_t remaining)>& waiting);
    // Ends a running shutdown wait as if the awaited copy had answered result.
    void CancelAsyncSend(int32_t result);

signals:
    // Another program changed the settings file.
    void SettingsChanged();

private:
    void OnQVMessage(int32_t ID, int32_t sender, int32_t* answer);

    platform::InstanceMessenger& m_messenger;
    RunningCopies& m_copies;
    platform::AsyncSend* m_send;
    bool m_shuttingDown = false;
};
