#pragma once
// Runs a package installer: the checked bytes are stored in a folder only this
// user can open, and the file is started with an argument list, never a shell.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

class InstallerRun final : public QObject {
    Q_OBJECT
public:
    explicit InstallerRun(QObject* parent = nullptr);
    ~InstallerRun() override;

    // The name the package is stored under: the server path's last piece; empty
    // when that is no plain file name.
    static QString StoredName(const QString& hostFileName);

    // Stores the bytes as an executable file of its own; false with the reason.
    [[nodiscard]] bool Store(const QByteArray& bytes, const QString& hostFileName, QString& failure);
    const QString& Target() const { return m_target; }

    // Runs the stored file to its end with the event loop running; false when it could not start.
    [[nodiscard]] bool Run(const QStringList& arguments);
    int ExitCode() const { return m_exitCode; }
    // What the installer wrote on its standard output, up to the report's limit.
    const QByteArray& Output() const { return m_output; }
    QString StartError() const { return m_startError; }

    // What the user is told about an installer that failed; empty after a clean end.
    QString Outcome() const;

    // Removes the stored file and its folder.
    void Discard();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_target;
    int m_exitCode = 0;
    bool m_crashed = false;
    QString m_startError;
    QByteArray m_output;
};
