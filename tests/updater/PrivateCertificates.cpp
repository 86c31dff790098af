#include "PrivateCertificates.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace qvtest {
namespace {

bool Openssl(const QTemporaryDir& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder.path());
    openssl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openssl.start(QStringLiteral("openssl"), arguments);
    return openssl.waitForFinished() && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

QByteArray Read(const QTemporaryDir& folder, const QString& name)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList kNewKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
const QString kServerNames = QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1");

// A server key and certificate for loopback; signed by the authority in ca.pem, or by itself.
std::optional<ServerIdentity> MakeServer(const QTemporaryDir& folder, const QString& name, bool signedByAuthority)
{
    const QString key = name + QStringLiteral(".key");
    const QString pem = name + QStringLiteral(".pem");
    bool made = false;
    if (signedByAuthority) {
        QFile extensions(folder.filePath(QStringLiteral("server.ext")));
        made = extensions.open(QIODevice::WriteOnly) &&
               extensions.write((kServerNames + QStringLiteral("\nextendedKeyUsage=serverAuth\n")).toUtf8()) > 0;
        extensions.close();
        made = made &&
               Openssl(folder, QStringList{QStringLiteral("req")} + kNewKey +
                                   QStringList{QStringLiteral("-keyout"), key, QStringLiteral("-out"),
                                               name + QStringLiteral(".csr"), QStringLiteral("-subj"),
                                               QStringLiteral("/CN=localhost")}) &&
               Openssl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                                name + QStringLiteral(".csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                                QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                                QStringLiteral("server.ext"), QStringLiteral("-out"), pem});
    } else {
        made =
            Openssl(folder, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + kNewKey +
                                QStringList{QStringLiteral("-keyout"), key, QStringLiteral("-out"), pem,
                                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                            QStringLiteral("/CN=localhost"), QStringLiteral("-addext"), kServerNames});
    }
    if (!made)
        return std::nullopt;
    ServerIdentity identity{QSslCertificate(Read(folder, pem)), QSslKey(Read(folder, key), QSsl::Ec)};
    if (identity.certificate.isNull() || identity.key.isNull())
        return std::nullopt;
    return identity;
}

std::optional<PrivateCertificates> Make()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return std::nullopt;
    QTemporaryDir folder;
    const bool authority = Openssl(
        folder, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + kNewKey +
                    QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                QStringLiteral("-subj"), QStringLiteral("/CN=Quorvel test authority"),
                                QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    if (!authority)
        return std::nullopt;
    const std::optional<ServerIdentity> trusted = MakeServer(folder, QStringLiteral("trusted"), true);
    const std::optional<ServerIdentity> untrusted = MakeServer(folder, QStringLiteral("untrusted"), false);
    const QSslCertificate authorityCertificate(Read(folder, QStringLiteral("ca.pem")));
    if (!trusted || !untrusted || authorityCertificate.isNull())
        return std::nullopt;
    return PrivateCertificates{authorityCertificate, *trusted, *untrusted};
}

} // namespace

const std::optional<PrivateCertificates>& Certificates()
{
    static const std::optional<PrivateCertificates> certificates = Make();
    return certificates;
}

QSslConfiguration ServerConfiguration(const ServerIdentity& identity)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    // The server asks no certificate of its clients; the clients check the server's in full.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

TrustPrivateAuthority::TrustPrivateAuthority(const QSslCertificate& authority)
    : m_previous(QSslConfiguration::defaultConfiguration())
{
    QSslConfiguration trusting = m_previous;
    trusting.addCaCertificate(authority);
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TrustPrivateAuthority::~TrustPrivateAuthority() { QSslConfiguration::setDefaultConfiguration(m_previous); }

} // namespace qvtest
