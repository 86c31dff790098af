#pragma once
// A print spooler of the test's own: cupsd in a temporary folder, on a private
// socket, with its own configuration; the program's spooler calls go to it
// while it runs. Nothing system-wide is touched.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

class PrivateSpooler {
public:
    static constexpr const char* kDaemon = "/usr/sbin/cupsd";
    static constexpr const char* kAdmin = "/usr/sbin/lpadmin";
    static constexpr const char* kSocketBackend = "/usr/lib/cups/backend/socket";

    ~PrivateSpooler() { Stop(); }

    // Empty when the spooler runs; otherwise why it cannot.
    QString Start()
    {
        for (const char* needed : {kDaemon, kAdmin, kSocketBackend}) {
            if (!QFileInfo(QString::fromLatin1(needed)).isExecutable())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(needed));
        }
        const QString root = m_dir.path();
        // The daemon runs its backends as another user, who must reach the spool folder.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* folder : {"spool", "cache", "state", "tmp", "log"})
            QDir(root).mkpath(QString::fromLatin1(folder));
        m_socket = root + QStringLiteral("/cups.sock");
        Write(QStringLiteral("cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(m_socket));
        Write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                  .arg(root));
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(QString::fromLatin1(kDaemon),
                       {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                        QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        if (!m_daemon.waitForStarted(5000))
            return QStringLiteral("cupsd does not start");
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(m_socket)) {
            if (deadline.hasExpired() || m_daemon.state() != QProcess::Running)
                return QStringLiteral("cupsd stopped: ") + QString::fromLocal8Bit(m_daemon.readAll());
            QThread::msleep(20);
        }
        qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
        cupsSetServer(QFile::encodeName(m_socket).constData());
        return {};
    }

    void Stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    // A raw queue (no filter touches the bytes) that prints to deviceUri.
    bool AddRawQueue(const QString& name, const QString& deviceUri) const
    {
        return Admin({QStringLiteral("-p"), name, QStringLiteral("-v"), deviceUri, QStringLiteral("-E")});
    }

    // A queue whose driver names its printer by that IEEE 1284 device ID; the
    // bytes still pass unfiltered.
    bool AddQueueWithDeviceId(const QString& name, const QString& deviceUri, const QString& deviceId) const
    {
        const QString ppd = name + QStringLiteral(".ppd");
        Write(ppd,
              QStringLiteral("*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                             "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"QVTEST.PPD\"\n"
                             "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test\"\n"
                             "*ShortNickName: \"Test\"\n*NickName: \"Test\"\n*PSVersion: \"(3010.000) 0\"\n"
                             "*1284DeviceID: \"%1\"\n*cupsFilter: \"application/vnd.cups-raw 0 -\"\n"
                             "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4: \"\"\n"
                             "*CloseUI: *PageSize\n*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
                             "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n")
                  .arg(deviceId));
        return Admin({QStringLiteral("-p"), name, QStringLiteral("-v"), deviceUri, QStringLiteral("-P"),
                      m_dir.path() + QLatin1Char('/') + ppd, QStringLiteral("-E")});
    }

    // Stops the queue: jobs wait in it, as with a printer set to work offline.
    bool StopQueue(const QString& name) const { return Run(QStringLiteral("/usr/sbin/cupsdisable"), {name}); }

private:
    bool Admin(const QStringList& arguments) const { return Run(QString::fromLatin1(kAdmin), arguments); }

    static bool Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    void Write(const QString& name, const QString& text) const
    {
        QFile file(m_dir.path() + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_daemon;
};
