#pragma once
// Certificates of a private certificate authority made for one test run: a
// server certificate for loopback signed by it, and one signed by nobody the
// client trusts. The authority is trusted only while a TrustPrivateAuthority lives.

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <optional>

namespace qvtest {

struct ServerIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

struct PrivateCertificates {
    QSslCertificate authority;
    // For "localhost" and 127.0.0.1, signed by the authority.
    ServerIdentity trusted;
    // The same names, signed by itself.
    ServerIdentity untrusted;
};

// Made once per test run with the openssl tool; none when it is missing.
const std::optional<PrivateCertificates>& Certificates();

// What an HTTPS server presents.
QSslConfiguration ServerConfiguration(const ServerIdentity& identity);

// Adds the private authority to what the process trusts, and takes it away again.
class TrustPrivateAuthority {
public:
    explicit TrustPrivateAuthority(const QSslCertificate& authority);
    ~TrustPrivateAuthority();
    TrustPrivateAuthority(const TrustPrivateAuthority&) = delete;
    TrustPrivateAuthority& operator=(const TrustPrivateAuthority&) = delete;

private:
    QSslConfiguration m_previous;
};

} // namespace qvtest
