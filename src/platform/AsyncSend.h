#pragma once
// One message to another running copy whose answer is awaited while the event
// loop runs: the send returns at once, and the answer, the peer's going away
// or the sender's own cancel completes it. One send is pending at a time; a new
// one abandons the last, whose late answer then changes nothing.

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QLocalSocket;

namespace platform {

class AsyncSend final : public QObject {
    Q_OBJECT
public:
    // sender: this copy's identifier; folder: the copies' socket folder.
    AsyncSend(int32_t sender, QString folder, QObject* parent = nullptr);
    ~AsyncSend() override;

    // Sends the message; returns the call id. A target that cannot be reached
    // completes the send at once with the answer 0.
    int32_t BeginAsyncSend(int32_t target, int32_t ID);
    // True once the send completed; result receives its answer.
    bool AsyncSendDone(int32_t& result) const;
    // Completes the pending send with this result, as an answer would.
    void CancelAsyncSend(int32_t result);

signals:
    void Completed();

private:
    void Complete(int32_t result);
    void ReadAnswer();

    int32_t m_sender;
    QString m_folder;
    std::unique_ptr<QLocalSocket> m_socket;
    QByteArray m_incoming;
    int32_t m_callId = 0;
    int32_t m_result = 0;
    bool m_done = true;
};

} // namespace platform
