#pragma once
// Keeps QVUpdate to one running instance per user: a later start wakes the
// first one, which brings its window forward, and ends.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // folder: a private folder of the user's runtime folder.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the first instance, which then listens for later starts; a later
    // start wakes the first and gets false.
    [[nodiscard]] bool IsFirst();

signals:
    // A later start asked this instance to come forward.
    void Activate();

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server;
};
