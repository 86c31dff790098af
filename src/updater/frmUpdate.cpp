#include "frmUpdate.h"

#include "InstallerRun.h"
#include "PackageCheck.h"
#include "PackageRecord.h"
#include "PackageRemoval.h"
#include "UpdaterMessages.h"
#include "UpdaterSettings.h"
#include "core/ErrorReporter.h"
#include "core/HttpGet.h"
#include "core/QVMessages.h"
#include "core/UpdateCheck.h"
#include "core/clsGlobalObjects.h"
#include "core/mdlAccessCheck.h"
#include "platform/InstanceMessenger.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <new>

namespace {
const QString kTitle = QStringLiteral("QVUpdate");
const QString kWaitingForDownload = QStringLiteral("Waiting for download to finish...");
const QString kWaitingForInstaller = QStringLiteral("Waiting for install process to finish...");
const QString kFetchingList = QStringLiteral("Downloading the package list... Click to Cancel.");
// The item's place in the package tree's node list.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kBoldRole = Qt::UserRole + 1;
// Far more than a real list shows, and a few hundred kilobytes of the view's layout.
constexpr qsizetype kRowsOpenedAtFirst = 4096;

void Tell(const QString& text, const QString& title = kTitle, platform::MsgIcon icon = platform::MsgIcon::None)
{
    platform::MsgBox(text, platform::MsgButtons::OK, icon, title);
}

// Where packages put their data: the user's own data folder of Quorvel.
QString DataFolder()
{
    return platform::GetSpecialFolderPath(platform::CSIDL_APPDATA) + QStringLiteral("/Norvale/Quorvel");
}

// The folders a package of plain files may have put its files in.
QStringList InstallFolders(const QString& settingsFile)
{
    QStringList folders{platform::ProgramFolder(), QFileInfo(settingsFile).absolutePath(), DataFolder()};
    const QString common = platform::GetSpecialFolderPath(platform::CSIDL_COMMON_APPDATA);
    if (!common.isEmpty())
        folders.append(common + QStringLiteral("/Norvale/Quorvel"));
    return folders;
}
} // namespace

frmUpdate::frmUpdate(UpdaterSettings& settings, platform::InstanceMessenger* messenger, QWidget* parent)
    : QWidget(parent),
      Frame1(new QGroupBox(QStringLiteral("Quorvel Updates and Packages"))),
      tvUpdatePacks(new QTreeWidget),
      Label2(new QLabel(QStringLiteral("Bold items on this list are items that you can install. Select one from the "
                                       "list and click the button below the list to install that item."))),
      Label1(new QLabel(QStringLiteral("Package Description: "))),
      txtPackDesc(new QTextEdit),
      cmdGet(new QPushButton(UpdateCaptions::kInstall)),
      cmdClose(new QPushButton(QStringLiteral("Close"))),
      prgDownload(new QProgressBar),
      lblVers(new QLabel),
      lblSpd(new QLabel),
      m_settings(settings),
      m_messenger(messenger),
      m_get(new HttpGet(this))
{
    setWindowTitle(QStringLiteral("QVUpdate - Update And Package Tool"));
    tvUpdatePacks->setObjectName(QStringLiteral("tvUpdatePacks"));
    tvUpdatePacks->setHeaderHidden(true);
    tvUpdatePacks->setIndentation(16);
    txtPackDesc->setObjectName(QStringLiteral("txtPackDesc"));
    txtPackDesc->setReadOnly(true);
    cmdGet->setObjectName(QStringLiteral("cmdGet"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    Label2->setWordWrap(true);
    prgDownload->setRange(0, 100);
    prgDownload->setVisible(false);

    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Label2);
    frameLayout->addWidget(tvUpdatePacks, 3);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(txtPackDesc, 1);
    frameLayout->addWidget(cmdGet);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblVers);
    bottom->addWidget(prgDownload, 1);
    bottom->addWidget(lblSpd);
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(bottom);
    resize(520, 560);

    connect(cmdGet, &QPushButton::clicked, this, &frmUpdate::cmdGet_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(tvUpdatePacks, &QTreeWidget::itemClicked, this, &frmUpdate::tvUpdatePacks_Click);
    connect(tvUpdatePacks, &QTreeWidget::itemDoubleClicked, this, &frmUpdate::cmdGet_Click);
    connect(m_get, &HttpGet::Progress, this, &frmUpdate::ShowProgress);
}

frmUpdate::~frmUpdate() = default;

QString frmUpdate::VersionLabel()
{
    return QStringLiteral("v%1.%2.%3").arg(QV_VERSION_MAJOR).arg(QV_VERSION_MINOR).arg(QV_VERSION_REVISION);
}

bool frmUpdate::Form_Load()
{
    QString step = QStringLiteral("App instance checked failed.");
    try {
        lblVers->setText(VersionLabel());
        step = QStringLiteral("AttachMessage Failed.");
        if (m_messenger) {
            m_messages = std::make_unique<UpdaterMessages>(*m_messenger, colRunningQuorvels);
            connect(m_messages.get(), &UpdaterMessages::SettingsChanged, this, [this] {
                ReloadSettings();
                FillPackageTree();
            });
        }
        step = QStringLiteral("Settings Load Failure.");
        bool justCreated = false;
        switch (m_settings.LoadSettings(justCreated)) {
        case UpdaterSettings::LoadOutcome::Loaded:
            break;
        case UpdaterSettings::LoadOutcome::KeptBrokenFile:
            m_startFailed = true;
            return false;
        case UpdaterSettings::LoadOutcome::Disabled:
            return false;
        }
        step = QStringLiteral("User Agent Failure.");
        strUserAgent = QStringLiteral("User-Agent: Quorvel Update/") + lblVers->text() +
                       QStringLiteral(" Core Files/") +
                       GetPackVersion(m_settings.Document(), mdlUpdChk::kCorePackageUUID);
        step = QStringLiteral("Package Get Failure.");
        // The window is there while the list arrives, with the button that cancels it.
        if (m_onScreen)
            show();
        DownloadPackageList();
        step = QStringLiteral("Interproc message failure.");
        if (m_messages && !m_ending)
            m_messages->AnnounceStart();
    } catch (const std::bad_alloc&) {
        // Recorded and ended as the program's own error, as every other place ends it.
        throw;
    } catch (const std::exception&) {
        Tell(QStringLiteral("Startup Error:") + step);
        m_startFailed = true;
        return false;
    }
    // Closed during the start-up: nothing is left to show.
    return !m_ending;
}

bool frmUpdate::HTTPGetFile(const QString& path, qint64 maxBytes, int32_t deadlineMs, QByteArray& body,
                            QString& failure)
{
    HttpGet::Request request;
    request.server = m_settings.strServerWWW;
    request.path = path;
    request.host = m_settings.strServerHost;
    request.userAgentLine = strUserAgent;
    request.maxBytes = maxBytes;
    request.deadlineMs = deadlineMs;
    prgDownload->setValue(0);
    prgDownload->setVisible(true);
    m_transferStartMs = QDateTime::currentMSecsSinceEpoch();
    m_get->Run(request);
    prgDownload->setVisible(false);
    lblSpd->clear();
    body = m_get->Body();
    failure = m_get->FailureText();
    return !m_get->Failed();
}

void frmUpdate::ShowProgress(qint64 received, qint64 total)
{
    const double seconds = double(QDateTime::currentMSecsSinceEpoch() - m_transferStartMs) / 1000.0;
    if (seconds > 0)
        lblSpd->setText(QString::number(double(received) / seconds / 1024.0, 'f', 1) + QStringLiteral("kb\\s"));
    if (total > 0)
        prgDownload->setValue(int(std::clamp<qint64>(received * 100 / total, 0, 100)));
}

void frmUpdate::DownloadPackageList()
{
    m_listLoaded = false;
    if (!m_settings.ServerConfigured()) {
        Tell(QStringLiteral("The package data could not be downloaded because no update server is configured. "
                            "The server is named by the WWW attribute of the element "
                            "/Quorvel/packmansettings/Server in the settings file %1.")
                 .arg(m_settings.FileName()));
        cmdGet->setText(UpdateCaptions::kNoList);
        return;
    }
    QByteArray body;
    QString failure;
    cmdGet->setText(kFetchingList);
    const bool fetched =
        HTTPGetFile(m_settings.strServerXML, mdlUpdChk::kMaxListBytes, mdlUpdChk::kListDeadlineMs, body, failure);
    if (m_ending)
        return;
    if (!fetched && m_get->Cancelled()) {
        cmdGet->setText(UpdateCaptions::kNoList);
        return;
    }
    if (!fetched) {
        Tell(QStringLiteral("The package data could not be downloaded because the following error occurred:\r\n\r\n") +
             failure);
        cmdGet->setText(UpdateCaptions::kNoList);
        return;
    }
    QString reason;
    int line = 0;
    if (!objUpdateList.Load(body, reason, line)) {
        Tell(QStringLiteral("There was an error loading the package data (%1 @ %2). Please try clicking the 'Download "
                            "Package and Update List' button again.")
                 .arg(reason)
                 .arg(line));
        cmdGet->setText(UpdateCaptions::kNoList);
        return;
    }
    m_listLoaded = true;
    FillPackageTree();
    cmdGet->setText(UpdateCaptions::kIdle);
    if (!objUpdateList.Refused().isEmpty())
        Tell(objUpdateList.Refused(), kTitle, platform::MsgIcon::Exclamation);
}

void frmUpdate::FillPackageTree()
{
    if (!m_onScreen)
        return;
    // A long list takes the tree much memory. A failed allocation while it is
    // built ends the updater with its record and status 1 here, at once: it
    // must not leave a slot through the toolkit.
    try {
        tvUpdatePacks->clear();
        m_packageNodes = objUpdateList.PackageTree(m_settings.Document(), m_settings.bolDisableCoreUpdate);
        QList<QTreeWidgetItem*> items;
        items.reserve(m_packageNodes.size());
        const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
        for (const PackageNode& node : std::as_const(m_packageNodes)) {
            auto* item =
                node.parent >= 0 ? new QTreeWidgetItem(items[node.parent]) : new QTreeWidgetItem(tvUpdatePacks);
            item->setText(0, node.Text());
            item->setData(0, kNodeRole, items.size());
            item->setData(0, kBoldRole, node.bold);
            if (node.package) {
                QFont font = item->font(0);
                font.setBold(node.bold);
                item->setFont(0, font);
                if (!node.bold)
                    item->setForeground(0, grey);
            }
            items.append(item);
        }
        for (const qsizetype node : NodesOpenedAtFirst(m_packageNodes, kRowsOpenedAtFirst))
            items[node]->setExpanded(true);
    } catch (const std::bad_alloc&) {
        ErrorReporter::ReportFatal(
            ErrorReport::FromException(QStringLiteral("frmUpdate:FillPackageTree"), std::current_exception()),
            Globals());
    }
    m_selectedDest.clear();
}

void frmUpdate::tvUpdatePacks_Click()
{
    const QTreeWidgetItem* item = tvUpdatePacks->currentItem();
    if (!item)
        return;
    const QString key = PackageKey(m_packageNodes, item->data(0, kNodeRole).toLongLong());
    const PackageOffer offer = objUpdateList.Offer(key, item->data(0, kBoldRole).toBool(), m_settings.Document(),
                                                   m_settings.bolDisableCoreUpdate);
    if (!offer.isPackage) {
        m_selectedDest.clear();
        txtPackDesc->clear();
        cmdGet->setText(offer.caption);
        return;
    }
    m_selectedDest = key;
    QString description = offer.keepDescription ? txtPackDesc->toPlainText() : offer.description;
    if (!offer.note.isEmpty())
        description = offer.note + QStringLiteral("\n\n") + description;
    txtPackDesc->setPlainText(description);
    cmdGet->setEnabled(offer.buttonEnabled);
    cmdGet->setText(offer.caption);
}

void frmUpdate::cmdGet_Click()
{
    // One transfer at a time: a click while one runs cancels it.
    if (m_get->IsRunning()) {
        m_get->Abort();
        return;
    }
    const QString caption = cmdGet->text();
    if (caption == UpdateCaptions::kNoList) {
        DownloadPackageList();
    } else if (caption == UpdateCaptions::kIdle) {
        Tell(QStringLiteral("Select an item from the treeview to install or remove. Once you do, the function of this "
                            "button will change."));
    } else if (caption == UpdateCaptions::kUninstall) {
        bool wasCore = false;
        UninstallCurrentPack(false, false, wasCore);
    } else if (caption == UpdateCaptions::kInstall) {
        InstallPack(false);
    } else if (caption.startsWith(UpdateCaptions::kUpdatePrefix)) {
        bool wasCore = false;
        UninstallCurrentPack(true, true, wasCore);
        InstallPack(wasCore);
    } else if (m_messages) {
        m_messages->CancelAsyncSend(qvsrAborted);
    }
}

void frmUpdate::SetBusy(bool busy)
{
    cmdGet->setEnabled(!busy);
    tvUpdatePacks->setEnabled(!busy);
}

void frmUpdate::ReturnToIdle()
{
    SetBusy(false);
    cmdGet->setText(UpdateCaptions::kIdle);
}

void frmUpdate::ReloadSettings()
{
    bool justCreated = false;
    if (m_settings.LoadSettings(justCreated) != UpdaterSettings::LoadOutcome::Loaded)
        EndUpdater();
}

bool frmUpdate::ConfirmUnprotectedInstall(const QString& packageName)
{
    if (HttpGet::RequestUrl(m_settings.strServerWWW, {}).scheme() == QStringLiteral("https"))
        return true;
    const QString question =
        QStringLiteral("The package '%1' came from the server '%2' over a connection that is not encrypted, so "
                       "anybody on the way could have changed it. Do you want to run its installer?")
            .arg(packageName, m_settings.strServerWWW);
    // Return must not run it: No is the button Enter presses.
    constexpr uint32_t kYesNoExclamationDefaultNo = 4 | 48 | 0x100;
    return platform::MsgBoxStyled(question, kYesNoExclamationDefaultNo, kTitle) == platform::vbYes;
}

void frmUpdate::InstallPack(bool bolCore)
{
    const pugi::xml_node file = objUpdateList.FindByDest(m_selectedDest, m_settings.bolDisableCoreUpdate);
    if (!file || !file.attribute("HostFileName"))
        return;
    const QString hostFileName = QString::fromUtf8(file.attribute("HostFileName").value());
    const QString programFolder = platform::ProgramFolder();
    const QString refusal = PackageCheck::CoreInstallRefusal(
        file, programFolder,
        mdlAccessCheck::GetFolderAccess(programFolder, mdlAccessCheck::FILE_GENERIC_WRITE) ==
            mdlAccessCheck::FILE_GENERIC_WRITE);
    if (!refusal.isEmpty()) {
        Tell(refusal, kTitle, platform::MsgIcon::Exclamation);
        return;
    }
    SetBusy(true);
    if (bolCore && !ShutdownOtherQuorvelsGracefully()) {
        ReturnToIdle();
        return;
    }
    cmdGet->setText(kWaitingForDownload);
    QByteArray body;
    QString failure;
    const bool fetched =
        HTTPGetFile(hostFileName, PackageCheck::TransferLimit(file), PackageCheck::kPackageDeadlineMs, body, failure);
    if (m_ending)
        return;
    if (!fetched) {
        Tell(QStringLiteral("The file failed to download from the update server.\r\n\r\n") + failure);
        tvUpdatePacks->clearSelection();
        ReturnToIdle();
        return;
    }
    switch (PackageCheck::CheckPackage(body, file)) {
    case PackageCheck::Result::Empty:
        Tell(QStringLiteral("The selected package could not be downloaded from the update server because of a problem "
                            "related to the server. The package may be no longer available or may be pending "
                            "update."));
        ReturnToIdle();
        return;
    case PackageCheck::Result::Mismatch:
        Tell(QStringLiteral("The checksum of the downloaded file did not match what the update server said it would "
                            "be. Please try downloading the update again."));
        ReturnToIdle();
        return;
    case PackageCheck::Result::Good:
        break;
    }

    InstallerRun installer;
    if (!installer.Store(body, hostFileName, failure)) {
        Tell(QStringLiteral("The pack could not be installed because an error occurred: ") + failure);
        ReturnToIdle();
        return;
    }
    if (!ConfirmUnprotectedInstall(QString::fromUtf8(file.attribute("Dest").value()).section(QLatin1Char('\\'), -1))) {
        ReturnToIdle();
        return;
    }
    cmdGet->setText(kWaitingForInstaller);
    if (!installer.Run(InstallerArguments())) {
        Tell(QStringLiteral("The installer '%1' could not be launched. The error that occurred was: %2.")
                 .arg(installer.Target(), installer.StartError()));
        installer.Discard();
        ReturnToIdle();
        return;
    }
    const QString outcome = installer.Outcome();
    installer.Discard();
    if (!outcome.isEmpty())
        Tell(outcome, kTitle, platform::MsgIcon::Exclamation);
    else
        RecordInstall(file, PackageRecord::ParseReport(installer.Output()));
    // The core installer has replaced the updater's own files: the updater ends once it ran.
    if (bolCore && outcome.isEmpty()) {
        EndUpdater();
        return;
    }
    if (m_ending)
        return;
    SetBusy(false);
    ReloadSettings();
    NotifyOtherQuorvels(qvmSettingsChanged);
    FillPackageTree();
    cmdGet->setText(UpdateCaptions::kIdle);
}

QStringList frmUpdate::InstallerArguments()
{
    return {QStringLiteral("--install"), QStringLiteral("--folder=") + platform::ProgramFolder(),
            QStringLiteral("--data-folder=") + DataFolder()};
}

void frmUpdate::RecordInstall(const pugi::xml_node& file, const PackageRecord::InstallReport& report)
{
    const PackageRecord::ListedPackage listed{
        QString::fromUtf8(file.attribute("UUID").value()), QString::fromUtf8(file.attribute("Ver").value()),
        file.attribute("Desc") ? QString::fromUtf8(file.attribute("Desc").value())
                               : QString::fromUtf8(file.attribute("Dest").value()).section(QLatin1Char('\\'), -1)};
    QStringList left;
    const QStringList folders = InstallFolders(m_settings.FileName());
    const bool saved = m_settings.Modify(
        [&](pugi::xml_document& document) { left = PackageRecord::RecordInstall(document, listed, report, folders); });
    if (saved && !left.isEmpty())
        Tell(QStringLiteral("The installer reported these files outside the folders of Quorvel; they are not "
                            "recorded and will not be removed with the package:\r\n") +
             left.join(QStringLiteral("\r\n")));
}

void frmUpdate::UninstallCurrentPack(bool bolLeaveNodes, bool bolNotIfCore, bool& bolWasCore)
{
    const pugi::xml_node file = objUpdateList.FindByDest(m_selectedDest, m_settings.bolDisableCoreUpdate);
    const pugi::xml_node package =
        file ? mdlUpdChk::FindInstalledPackage(m_settings.Document(), QString::fromUtf8(file.attribute("UUID").value()))
             : pugi::xml_node();
    if (!package) {
        Tell(QStringLiteral("There was an error in trying to locate the XML entry for this package. The uninstall "
                            "operation has been aborted."));
        return;
    }
    if (!package.attribute("Type")) {
        Tell(QStringLiteral("There is an error with the formatting of the Package entry in the settings file (Missing "
                            "Type). Uninstall aborted."));
        return;
    }
    const QString type = QString::fromUtf8(package.attribute("Type").value());
    if (type == QStringLiteral("SimpleFiles")) {
        const QString question = QStringLiteral("Are you sure you want to uninstall '%1'?")
                                     .arg(QString::fromUtf8(package.attribute("Desc").value()));
        if (platform::MsgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question, kTitle) !=
            platform::vbYes)
            return;
        UninstallSimplePack(QString::fromUtf8(package.attribute("UUID").value()));
        ReloadSettings();
        if (!bolLeaveNodes)
            FillPackageTree();
        cmdGet->setText(UpdateCaptions::kIdle);
        NotifyOtherQuorvels(qvmSettingsChanged);
    } else if (type == QStringLiteral("Core")) {
        bolWasCore = true;
        if (!bolNotIfCore)
            UninstallCore(package);
    } else {
        Tell(QStringLiteral("This version of QVUpdate doesn't know how to uninstall this type of package. Please "
                            "try downloading and installing the latest Core Quorvel package."));
    }
}

void frmUpdate::UninstallSimplePack(const QString& uuid)
{
    if (!PackageRemoval::IsValidUUID(uuid)) {
        Tell(QStringLiteral("There is an error with the formatting of the Package entry in the settings file (Invalid "
                            "UUID). Uninstall aborted."));
        return;
    }
    QStringList left;
    const QStringList folders = InstallFolders(m_settings.FileName());
    const bool saved = m_settings.Modify([&](pugi::xml_document& document) {
        left = PackageRemoval::DeletePackageFiles(mdlUpdChk::FindInstalledPackage(document, uuid), folders);
        PackageRemoval::RemovePackageEntries(document, uuid);
    });
    if (saved && !left.isEmpty())
        Tell(QStringLiteral("These files of the package lie outside the folders of Quorvel or could not be deleted; "
                            "they were left in place:\r\n") +
             left.join(QStringLiteral("\r\n")));
}

void frmUpdate::UninstallCore(const pugi::xml_node& package)
{
    const QString question =
        QStringLiteral("Are you sure you want to uninstall Quorvel's Core files? This will also remove the QVUpdate "
                       "application. Your configuration files and installed packages will automatically be "
                       "kept.");
    if (platform::MsgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question, kTitle) != platform::vbYes)
        return;
    if (!package.attribute("UINST")) {
        Tell(QStringLiteral("The key of the core uninstaller could not be found. Uninstallation aborted."));
        return;
    }
    const QString folder = platform::ProgramFolder();
    const QString program =
        PackageRemoval::CoreUninstallerProgram(QString::fromUtf8(package.attribute("UINST").value()), folder);
    if (program.isEmpty()) {
        Tell(QStringLiteral("The core uninstaller could not be launched."));
        return;
    }
    if (!ShutdownOtherQuorvelsGracefully())
        return;
    if (QProcess::startDetached(
            program, {QStringLiteral("--uninstall"), QStringLiteral("--silent"), QStringLiteral("--folder=") + folder},
            folder)) {
        EndUpdater();
        return;
    }
    Tell(QStringLiteral("The core uninstaller could not be launched."));
}

bool frmUpdate::ShutdownOtherQuorvelsGracefully()
{
    if (!m_messages) {
        cmdGet->setText(QStringLiteral("Remote Shutdown complete."));
        return true;
    }
    const QString caption = cmdGet->text();
    const bool wasEnabled = cmdGet->isEnabled();
    // The button cancels the wait.
    cmdGet->setEnabled(true);
    const UpdaterMessages::ShutdownOutcome outcome =
        m_messages->ShutdownOtherQuorvelsGracefully([this](int32_t remaining) {
            const QString waiting =
                QStringLiteral("Shutting down Quorvel applications (%1 remain). Click to Cancel.").arg(remaining);
            if (cmdGet->text() != waiting)
                cmdGet->setText(waiting);
        });
    cmdGet->setEnabled(wasEnabled);
    if (outcome == UpdaterMessages::ShutdownOutcome::Complete) {
        cmdGet->setText(QStringLiteral("Remote Shutdown complete."));
        return true;
    }
    cmdGet->setText(caption);
    return false;
}

void frmUpdate::NotifyOtherQuorvels(int32_t ID)
{
    if (m_messages)
        m_messages->NotifyOtherQuorvels(ID);
}

void frmUpdate::EndUpdater()
{
    m_ending = true;
    QTimer::singleShot(0, this, &QWidget::close);
}

void frmUpdate::closeEvent(QCloseEvent* event)
{
    // An installer that runs is waited for: the window goes once it ended.
    if (cmdGet->text() == kWaitingForInstaller && !m_ending) {
        event->ignore();
        return;
    }
    m_ending = true;
    m_get->Abort();
    if (m_messages) {
        m_messages->CancelAsyncSend(qvsrAborted);
        m_messages->NotifyOtherQuorvels(qvmExiting);
    }
    if (m_messenger)
        m_messenger->StopListening();
    event->accept();
    emit Finished();
}
