#include "AsyncSend.h"

#include "InstanceFrame.h"

#include <QLocalSocket>

namespace platform {
namespace {
constexpr int kConnectTimeLimitMs = 1000;
} // namespace

AsyncSend::AsyncSend(int32_t sender, QString folder, QObject* parent)
    : QObject(parent),
      m_sender(sender),
      m_folder(std::move(folder))
{
}

AsyncSend::~AsyncSend()
{
    if (m_socket)
        m_socket->disconnect(this);
}

int32_t AsyncSend::BeginAsyncSend(int32_t target, int32_t ID)
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.reset();
    }
    m_incoming.clear();
    m_done = false;
    m_result = 0;
    m_callId = m_callId == INT32_MAX ? 1 : m_callId + 1;

    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(m_folder + QLatin1Char('/') + QString::number(target));
    if (socket->state() == QLocalSocket::ConnectingState)
        socket->waitForConnected(kConnectTimeLimitMs);
    const QByteArray frame = InstanceFrame{InstanceFrame::Type::Message, uint32_t(m_callId), m_sender, ID, {}}.Encode();
    if (socket->state() != QLocalSocket::ConnectedState || socket->write(frame) != frame.size() || !socket->flush()) {
        // The copy has gone: nothing will answer.
        Complete(0);
        return m_callId;
    }
    m_socket = std::move(socket);
    connect(m_socket.get(), &QLocalSocket::readyRead, this, &AsyncSend::ReadAnswer);
    connect(m_socket.get(), &QLocalSocket::disconnected, this, &AsyncSend::ReadAnswer);
    return m_callId;
}

void AsyncSend::ReadAnswer()
{
    if (m_done || !m_socket)
        return;
    InstanceFrameReader reader;
    m_incoming += m_socket->readAll();
    reader.Append(m_incoming);
    InstanceFrame frame;
    switch (reader.Next(frame)) {
    case InstanceFrameReader::Status::Ready:
        Complete(frame.type == InstanceFrame::Type::Answer && frame.requestNumber == uint32_t(m_callId) ? frame.value
                                                                                                        : 0);
        break;
    case InstanceFrameReader::Status::Damaged:
        Complete(0);
        break;
    case InstanceFrameReader::Status::NeedMore:
        // A copy that closes without answering has gone away.
        if (m_socket->state() != QLocalSocket::ConnectedState)
            Complete(0);
        break;
    }
}

bool AsyncSend::AsyncSendDone(int32_t& result) const
{
    result = m_result;
    return m_done;
}

void AsyncSend::CancelAsyncSend(int32_t result)
{
    if (!m_done)
        Complete(result);
}

void AsyncSend::Complete(int32_t result)
{
    m_done = true;
    m_result = result;
    if (m_socket) {
        m_socket->disconnect(this);
        // Closed once control is back in the event loop: this may run inside the socket's own signal.
        m_socket.release()->deleteLater();
    }
    emit Completed();
}

} // namespace platform
