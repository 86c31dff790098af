#pragma once
// The real program started as a separate process, with every user folder
// inside a private home.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace qvtest {

// The program's environment with every user folder inside home.
inline QProcessEnvironment ProgramEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), home.filePath(QStringLiteral("system")));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

// Writes the settings file the program finds in that home; branches holds the
// elements inside the root.
inline bool WriteProgramSettings(const QTemporaryDir& home, const QByteArray& branches)
{
    const QString configuration = home.filePath(QStringLiteral("config/Norvale/Quorvel"));
    QDir().mkpath(configuration);
    QFile settings(configuration + QStringLiteral("/QuorvelConfiguration.xml"));
    return settings.open(QIODevice::WriteOnly) &&
           settings.write("<Quorvel Type=\"settings\" FormatVersion=\"1\" CreatorVersion=\"1.0\">" + branches +
                          "</Quorvel>") > 0;
}

} // namespace qvtest
