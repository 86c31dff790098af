#include "InstallerRun.h"

#include "PackageRecord.h"
#include "platform/DurableFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

InstallerRun::InstallerRun(QObject* parent) : QObject(parent) {}

InstallerRun::~InstallerRun() = default;

QString InstallerRun::StoredName(const QString& hostFileName)
{
    QString name = hostFileName.section(QLatin1Char('/'), -1);
    name = name.section(QLatin1Char('\\'), -1);
    if (name == QStringLiteral(".") || name == QStringLiteral("..") || name.contains(QChar(0)))
        return {};
    return name;
}

bool InstallerRun::Store(const QByteArray& bytes, const QString& hostFileName, QString& failure)
{
    Discard();
    const QString name = StoredName(hostFileName);
    if (name.isEmpty()) {
        failure = QStringLiteral("The package's file name '%1' is not a plain file name.").arg(hostFileName);
        return false;
    }
    // A fresh folder of its own (mode 0700) each time: nobody else can put a file where the installer is taken from.
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qvupdate-XXXXXX"));
    if (!m_folder->isValid()) {
        failure = m_folder->errorString();
        m_folder.reset();
        return false;
    }
    m_target = m_folder->filePath(name);
    platform::DurableFile file(m_target);
    if (!file.Replace(bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        failure = QStringLiteral("%1: %2").arg(m_target, file.Reason());
        Discard();
        return false;
    }
    return true;
}

bool InstallerRun::Run(const QStringList& arguments)
{
    m_exitCode = 0;
    m_crashed = false;
    m_startError.clear();
    m_output.clear();
    QProcess process;
    process.setProgram(m_target);
    process.setArguments(arguments);
    process.setWorkingDirectory(m_folder ? m_folder->path() : QDir::tempPath());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Read as it comes, so that a talkative installer never blocks on a full pipe; what passes the limit is dropped.
    const auto keep = [this, &process] {
        const QByteArray piece = process.readAllStandardOutput();
        m_output += piece.left(qMax<qint64>(0, PackageRecord::kMaxReportBytes - m_output.size()));
    };
    connect(&process, &QProcess::readyReadStandardOutput, this, keep);
    QEventLoop loop;
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted()) {
        m_startError = process.errorString();
        return false;
    }
    // The window keeps handling its events while the installer runs.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    keep();
    m_crashed = process.exitStatus() == QProcess::CrashExit;
    m_exitCode = process.exitCode();
    return true;
}

QString InstallerRun::Outcome() const
{
    const QString name = QFileInfo(m_target).fileName();
    if (m_crashed)
        return QStringLiteral("The installer '%1' ended abnormally.").arg(name);
    if (m_exitCode != 0)
        return QStringLiteral("The installer '%1' ended with the exit code %2.").arg(name).arg(m_exitCode);
    return {};
}

void InstallerRun::Discard()
{
    m_folder.reset();
    m_target.clear();
}
