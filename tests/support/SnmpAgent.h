#pragma once
// An SNMP agent of the tests' own on loopback: the system's snmpd started with
// a configuration in a temporary folder, at a free port, with the read and the
// write community of the settings' defaults; stopped with the object.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest {

class SnmpAgent {
public:
    static inline const QString kProgram = QStringLiteral("/usr/sbin/snmpd");
    static inline const QString kSysName = QStringLiteral("TestPrinter");

    ~SnmpAgent()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Empty when the agent answers; otherwise why it could not be started.
    QString Start()
    {
        if (!QFile::exists(kProgram))
            return QStringLiteral("snmpd is not installed");
        if (!m_folder.isValid() || (m_port = FreeUdpPort()) == 0)
            return QStringLiteral("no temporary folder or free port");
        QFile conf(m_folder.filePath(QStringLiteral("snmpd.conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the agent's configuration");
        conf.write(QStringLiteral("agentaddress udp:127.0.0.1:%1\n"
                                  "rocommunity marlin 127.0.0.1\n"
                                  "rwcommunity gumdrop 127.0.0.1\n"
                                  "sysName %2\n"
                                  "sysServices 72\n")
                       .arg(m_port)
                       .arg(kSysName)
                       .toLatin1());
        conf.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), m_folder.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(kProgram, {QStringLiteral("-f"), QStringLiteral("-Lo"), QStringLiteral("-C"),
                                   QStringLiteral("-c"), conf.fileName(), QStringLiteral("-M"),
                                   m_folder.filePath(QStringLiteral("mibs")), QStringLiteral("-m"), QString()});
        if (!m_process.waitForStarted(5000))
            return QStringLiteral("snmpd did not start");
        QByteArray log;
        while (!log.contains("NET-SNMP version") && m_process.waitForReadyRead(10000))
            log += m_process.readAll();
        return log.contains("NET-SNMP version") ? QString() : QStringLiteral("snmpd did not come up: ") + log;
    }

    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    // A UDP port on loopback that nothing listens on.
    static uint16_t FreeUdpPort()
    {
        const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        uint16_t port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(s);
        return port;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    uint16_t m_port = 0;
};

} // namespace qvtest
