#include "InstanceMessenger.h"

#include "BoundedWait.h"
#include "InstanceFrame.h"
#include "PrivateSocketFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <poll.h>

namespace platform {
namespace {
// Local connections and writes complete at once unless the peer is stuck.
constexpr int kConnectTimeLimitMs = 1000;
constexpr int kWriteTimeLimitMs = 1000;
constexpr int kSettleTimeLimitMs = 1000;
// The largest process id Linux hands out is 2^22.
constexpr int32_t kProcessIdLimit = 1 << 22;

bool Write(QLocalSocket& socket, const InstanceFrame& frame)
{
    const QByteArray bytes = frame.Encode();
    if (socket.write(bytes) != bytes.size())
        return false;
    // Into the kernel at once, so that a copy receives what it was sent in the order it was sent.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kWriteTimeLimitMs))
            return false;
    return true;
}

bool IsReadable(qintptr descriptor)
{
    pollfd entry{int(descriptor), POLLIN, 0};
    return descriptor >= 0 && ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}
} // namespace

struct InstanceMessenger::Exchange {
    std::unique_ptr<QLocalSocket> socket;
    uint32_t requestNumber = 0;
    InstanceFrameReader reader;
    bool finished = false;
    bool answered = false;
    int32_t answer = 0;

    // Takes the answer when it has arrived; a peer that closes or sends anything else gives none.
    void ReadAnswer()
    {
        if (finished)
            return;
        reader.Append(socket->readAll());
        InstanceFrame frame;
        switch (reader.Next(frame)) {
        case InstanceFrameReader::Status::Ready:
            answered = frame.type == InstanceFrame::Type::Answer && frame.requestNumber == requestNumber;
            answer = answered ? frame.value : 0;
            finished = true;
            break;
        case InstanceFrameReader::Status::Damaged:
            finished = true;
            break;
        case InstanceFrameReader::Status::NeedMore:
            finished = socket->state() != QLocalSocket::ConnectedState;
            break;
        }
    }
};

struct InstanceMessenger::IncomingState {
    InstanceFrameReader reader;
    // Set while a frame of this connection is handled: a handler that runs the
    // event loop must not see the connection's next frame before it returns.
    bool dispatching = false;
};

InstanceMessenger::InstanceMessenger(int32_t identifier, const QString& folder, QObject* parent)
    : QObject(parent),
      m_identifier(identifier),
      m_folder(folder),
      m_folderIsPrivate(PreparePrivateFolder(folder)),
      m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &InstanceMessenger::AcceptConnections);
    if (!m_folderIsPrivate || identifier <= 0 || identifier == BroadcastTarget)
        return;
    // A socket under this identifier is left over from a copy that ended without closing it.
    QLocalServer::removeServer(SocketPath(identifier));
    m_server->listen(SocketPath(identifier));
}

InstanceMessenger::~InstanceMessenger() = default;

QString InstanceMessenger::DefaultFolder()
{
    // Empty when the user has no usable runtime folder: the copy then runs without messages.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/Quorvel");
}

int32_t InstanceMessenger::ProcessIdentifier()
{
    const auto pid = int32_t(QCoreApplication::applicationPid());
    return pid == BroadcastTarget ? kProcessIdLimit + pid : pid;
}

bool InstanceMessenger::IsListening() const { return m_server->isListening(); }

void InstanceMessenger::StopListening() { m_server->close(); }

QString InstanceMessenger::SocketPath(int32_t target) const
{
    return m_folder + QLatin1Char('/') + QString::number(target);
}

QList<int32_t> InstanceMessenger::Targets(int32_t target) const
{
    if (target != BroadcastTarget)
        return {target};
    QList<int32_t> targets;
    const QStringList names =
        QDir(m_folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        bool ok = false;
        const int32_t identifier = name.toInt(&ok);
        if (ok && identifier > 0 && QString::number(identifier) == name)
            targets.append(identifier);
    }
    return targets;
}

std::unique_ptr<QLocalSocket> InstanceMessenger::Connect(int32_t target) const
{
    const QString path = SocketPath(target);
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (socket->state() == QLocalSocket::ConnectingState)
        socket->waitForConnected(kConnectTimeLimitMs);
    if (socket->state() == QLocalSocket::ConnectedState)
        return socket;
    // Nobody listens there: the copy ended without closing its socket.
    if (socket->error() == QLocalSocket::ConnectionRefusedError)
        QFile::remove(path);
    return nullptr;
}

uint32_t InstanceMessenger::NextRequestNumber()
{
    if (++m_lastRequestNumber == 0)
        m_lastRequestNumber = 1;
    return m_lastRequestNumber;
}

bool InstanceMessenger::SendQVMessage(int32_t ID, int32_t target)
{
    if (!m_folderIsPrivate)
        return false;
    const InstanceFrame frame{InstanceFrame::Type::Message, 0, m_identifier, ID, {}};
    bool sent = false;
    for (int32_t each : Targets(target)) {
        const std::unique_ptr<QLocalSocket> socket = Connect(each);
        sent = (socket && Write(*socket, frame)) || sent;
    }
    return target == BroadcastTarget || sent;
}

std::vector<InstanceMessenger::Exchange> InstanceMessenger::Request(const QList<int32_t>& targets,
                                                                    const InstanceFrame& frame, int32_t timeLimitMs)
{
    std::vector<Exchange> exchanges;
    for (int32_t each : targets) {
        std::unique_ptr<QLocalSocket> socket = Connect(each);
        InstanceFrame request = frame;
        request.requestNumber = NextRequestNumber();
        if (!socket || !Write(*socket, request))
            continue;
        exchanges.push_back(Exchange{std::move(socket), request.requestNumber, {}, false, false, 0});
    }
    BoundedWait wait(timeLimitMs);
    for (const Exchange& exchange : exchanges) {
        wait.WakeOn(exchange.socket.get(), &QLocalSocket::readyRead);
        wait.WakeOn(exchange.socket.get(), &QLocalSocket::disconnected);
    }
    wait.Until([&exchanges] {
        bool all = true;
        for (Exchange& exchange : exchanges) {
            exchange.ReadAnswer();
            all = all && exchange.finished;
        }
        return all;
    });
    SettleIncoming();
    return exchanges;
}

int32_t InstanceMessenger::SendLockingQVMessage(int32_t ID, int32_t target, int32_t timeLimitMs)
{
    if (!m_folderIsPrivate)
        return 0;
    const std::vector<Exchange> exchanges =
        Request(Targets(target), InstanceFrame{InstanceFrame::Type::Message, 0, m_identifier, ID, {}}, timeLimitMs);
    if (target == BroadcastTarget)
        return 1;
    return exchanges.empty() ? 0 : exchanges.front().answer;
}

bool InstanceMessenger::SendQVCopyDataString(int32_t kind, const QString& text, int32_t target)
{
    const QByteArray data(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    if (!m_folderIsPrivate || target == BroadcastTarget || uint32_t(data.size()) > InstanceFrame::MaxCopyData)
        return false;
    const std::vector<Exchange> exchanges =
        Request({target}, InstanceFrame{InstanceFrame::Type::CopyData, 0, m_identifier, kind, data}, AnswerTimeLimitMs);
    return !exchanges.empty() && exchanges.front().answered;
}

void InstanceMessenger::AcceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Nothing a connection says is obeyed before its peer is known to be this user.
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto state = std::make_shared<IncomingState>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, state] { ReadIncoming(socket, state); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        ReadIncoming(socket, state);
    }
}

void InstanceMessenger::ReadIncoming(QLocalSocket* socket, const std::shared_ptr<IncomingState>& state)
{
    // Handlers may run the event loop, in which the connection can go away.
    const QPointer<QLocalSocket> guard(socket);
    const std::shared_ptr<IncomingState> keep = state;
    keep->reader.Append(socket->readAll());
    if (keep->dispatching)
        return;
    keep->dispatching = true;
    InstanceFrame frame;
    InstanceFrameReader::Status status;
    while ((status = keep->reader.Next(frame)) == InstanceFrameReader::Status::Ready) {
        if (frame.type == InstanceFrame::Type::Answer) {
            status = InstanceFrameReader::Status::Damaged;
            break;
        }
        const int32_t answer = Dispatch(frame);
        if (!guard)
            return;
        if (frame.requestNumber != 0)
            Write(*guard, InstanceFrame{InstanceFrame::Type::Answer, frame.requestNumber, m_identifier, answer, {}});
    }
    keep->dispatching = false;
    if (status == InstanceFrameReader::Status::Damaged)
        guard->abort();
}

int32_t InstanceMessenger::Dispatch(const InstanceFrame& frame)
{
    int32_t answer = 0;
    if (!IsListening())
        return answer;
    if (frame.type == InstanceFrame::Type::Message)
        emit QVMessageReceived(frame.value, frame.sender, &answer);
    else
        emit CopyDataReceived(frame.value, frame.data, frame.sender, &answer);
    return answer;
}

bool InstanceMessenger::HasUnreadIncoming() const
{
    if (!IsListening())
        return false;
    if (IsReadable(m_server->socketDescriptor()))
        return true;
    const QList<QLocalSocket*> connections = m_server->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
    for (const QLocalSocket* socket : connections)
        if (socket->state() == QLocalSocket::ConnectedState && IsReadable(socket->socketDescriptor()))
            return true;
    return false;
}

void InstanceMessenger::SettleIncoming()
{
    BoundedWait settle(kSettleTimeLimitMs);
    settle.WakeEvery(1);
    settle.Until([this] { return !HasUnreadIncoming(); });
}

} // namespace platform
