#include "SingleInstance.h"

#include "platform/PrivateSocketFolder.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QString kName = QStringLiteral("qvupdate");
constexpr int kConnectTimeLimitMs = 1000;
} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      m_folder(folder),
      m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            const bool sameUser = platform::PeerIsThisUser(socket->socketDescriptor());
            socket->abort();
            socket->deleteLater();
            if (sameUser)
                emit Activate();
        }
    });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::IsFirst()
{
    // Without a private folder nothing can be shared between instances: each runs on its own.
    if (m_folder.isEmpty() || !platform::PreparePrivateFolder(m_folder))
        return true;
    const QString socketPath = m_folder + QLatin1Char('/') + kName;
    m_lock = std::make_unique<QLockFile>(socketPath + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        QLocalServer::removeServer(socketPath);
        m_server->listen(socketPath);
        return true;
    }
    QLocalSocket first;
    first.connectToServer(socketPath);
    first.waitForConnected(kConnectTimeLimitMs);
    first.disconnectFromServer();
    return false;
}
