#pragma once
// Messages between running copies of the program: one local socket per copy in
// a private folder of the user's runtime folder, named after the copy's
// identifier, which stands for the copy's main window everywhere.

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace platform {

struct InstanceFrame;

class InstanceMessenger final : public QObject {
    Q_OBJECT
public:
    // The target that stands for every running copy, this one included.
    static constexpr int32_t BroadcastTarget = 65535;
    // How long a synchronous send waits for its answers.
    static constexpr int32_t AnswerTimeLimitMs = 5000;

    // Listens at once. A copy whose socket folder cannot be made private runs
    // without messages: it neither listens nor sends.
    InstanceMessenger(int32_t identifier, const QString& folder, QObject* parent = nullptr);
    ~InstanceMessenger() override;

    // The program's folder below the user's runtime folder.
    static QString DefaultFolder();
    // This process's identifier: its process id, kept clear of BroadcastTarget.
    static int32_t ProcessIdentifier();

    int32_t Identifier() const { return m_identifier; }
    bool IsListening() const;
    // Closes this copy's socket: it takes no further messages.
    void StopListening();

    // A notification that does not wait; true when it went out to the target
    // (always for the broadcast, which may find no copy).
    [[nodiscard]] bool SendQVMessage(int32_t ID, int32_t target);
    // Waits, with the event loop running, for the target's answer; 0 when the
    // message could not be sent or no answer came within the limit. The
    // broadcast waits for every copy and gives 1 once it went out.
    [[nodiscard]] int32_t SendLockingQVMessage(int32_t ID, int32_t target, int32_t timeLimitMs = AnswerTimeLimitMs);
    // Sends the text as UTF-16 and waits for it to be taken; true when the
    // target received it, whatever it answered. Never to the broadcast target.
    [[nodiscard]] bool SendQVCopyDataString(int32_t kind, const QString& text, int32_t target);

signals:
    // Connect directly: a handler may set *answer (which starts at 0) for a
    // sender that waits. Handlers may run inside this copy's own waits.
    void QVMessageReceived(int32_t ID, int32_t sender, int32_t* answer);
    void CopyDataReceived(int32_t kind, const QByteArray& data, int32_t sender, int32_t* answer);

private:
    struct Exchange;
    struct IncomingState;

    QString SocketPath(int32_t target) const;
    QList<int32_t> Targets(int32_t target) const;
    std::unique_ptr<QLocalSocket> Connect(int32_t target) const;
    // Sends the frame to each target and waits for their answers.
    std::vector<Exchange> Request(const QList<int32_t>& targets, const InstanceFrame& frame, int32_t timeLimitMs);
    uint32_t NextRequestNumber();
    void AcceptConnections();
    void ReadIncoming(QLocalSocket* socket, const std::shared_ptr<IncomingState>& state);
    int32_t Dispatch(const InstanceFrame& frame);
    // Lets the event loop take in what other copies sent before they answered,
    // so that it counts as received during the wait.
    void SettleIncoming();
    bool HasUnreadIncoming() const;

    int32_t m_identifier;
    QString m_folder;
    bool m_folderIsPrivate;
    QLocalServer* m_server;
    uint32_t m_lastRequestNumber = 0;
};

} // namespace platform
