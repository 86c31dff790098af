#pragma once
// QVUpdate's one window: the package tree of the server's update list, the
// selected package's description, and the action button whose caption is the
// window's state and the name of what its next click does.

#include "PackageRecord.h"
#include "UpdateList.h"
#include "core/RunningCopies.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class HttpGet;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class UpdaterMessages;
class UpdaterSettings;
namespace platform {
class InstanceMessenger;
}

class frmUpdate final : public QWidget {
    Q_OBJECT
public:
    // messenger: this updater's messages to running copies; null runs without them.
    frmUpdate(UpdaterSettings& settings, platform::InstanceMessenger* messenger, QWidget* parent = nullptr);
    ~frmUpdate() override;

    // The start-up steps up to the filled tree and the announcement to running
    // copies; false when the updater must end at once (also when the window was
    // closed meanwhile).
    [[nodiscard]] bool Form_Load();

    void DownloadPackageList();
    void FillPackageTree();
    void InstallPack(bool bolCore);
    void UninstallCurrentPack(bool bolLeaveNodes, bool bolNotIfCore, bool& bolWasCore);
    [[nodiscard]] bool ShutdownOtherQuorvelsGracefully();
    void NotifyOtherQuorvels(int32_t ID);

    // Whether the server's update list was fetched and read.
    bool ListLoaded() const { return m_listLoaded; }
    // Whether a start-up step failed, or the settings could not be used: the updater ends with status 1.
    bool StartFailed() const { return m_startFailed; }
    // Whether anyone can see the window. Without a display Form_Load does not
    // show it while the list arrives (a window never shown is never drawn),
    // and the package tree, which nobody can choose from, is not built.
    void SetOnScreen(bool onScreen) { m_onScreen = onScreen; }

    // The version label's text: "v" + major.minor.revision.
    static QString VersionLabel();

    QGroupBox* Frame1;
    QTreeWidget* tvUpdatePacks;
    QLabel* Label2;
    QLabel* Label1;
    QTextEdit* txtPackDesc;
    QPushButton* cmdGet;
    QPushButton* cmdClose;
    QProgressBar* prgDownload;
    QLabel* lblVers;
    QLabel* lblSpd;

    QString strUserAgent;
    RunningCopies colRunningQuorvels;

signals:
    // The window closed, or a core change started its outside program: the updater ends.
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdGet_Click();
    void tvUpdatePacks_Click();
    // Fetches the file; false with the failure text when the transfer failed.
    bool HTTPGetFile(const QString& path, qint64 maxBytes, int32_t deadlineMs, QByteArray& body, QString& failure);
    void ShowProgress(qint64 received, qint64 total);
    void ReturnToIdle();
    void SetBusy(bool busy);
    void ReloadSettings();
    void UninstallSimplePack(const QString& uuid);
    void UninstallCore(const pugi::xml_node& package);
    // Asks before running what came over a connection anyone on the way could change.
    bool ConfirmUnprotectedInstall(const QString& packageName);
    // The Linux form of the installer's switches: what to do, the program folder, the data folder.
    static QStringList InstallerArguments();
    // Records the installed package as its installer reported it.
    void RecordInstall(const pugi::xml_node& file, const PackageRecord::InstallReport& report);
    // Ends the updater once control is back in the event loop.
    void EndUpdater();

    UpdaterSettings& m_settings;
    platform::InstanceMessenger* m_messenger;
    std::unique_ptr<UpdaterMessages> m_messages;
    UpdateList objUpdateList;
    // The nodes the tree shows; each item holds its node's place in the list.
    QList<PackageNode> m_packageNodes;
    // The Dest of the selected package; empty when none is selected.
    QString m_selectedDest;
    HttpGet* m_get;
    qint64 m_transferStartMs = 0;
    bool m_ending = false;
    bool m_startFailed = false;
    bool m_onScreen = true;
    bool m_listLoaded = false;
};
