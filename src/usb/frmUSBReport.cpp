#include "usb/frmUSBReport.h"

#include "core/FileFunctions.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemErrors.h"
#include "platform/WindowUnits.h"
#include "usb/UsbReportFile.h"
#include "usb/UsbReportIcons.h"

#include <QDateTime>
#include <QHeaderView>
#include <QHostInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kLastUSBReportFile = QStringLiteral("LastUSBReportFile");
const QString kLastCompleteUSBReportFile = QStringLiteral("LastCompleteUSBReportFile");
constexpr int kKeyRole = Qt::UserRole;

QString StoredFolder(const QString& key)
{
    return Globals()->objSettings->objSaverLoader->GS(key, platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL));
}

void Store(const QString& key, const QString& path) { Globals()->objSettings->objSaverLoader->SS(key, path); }

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    if (const int32_t error = mdlFileFunctions::WriteWholeFile(path, bytes)) {
        platform::MsgBox(QStringLiteral("Quorvel could not write the file ") + path + QStringLiteral(": ") +
                             platform::SystemErrorText(error),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace

frmUSBReport::frmUSBReport(UsbEnumeration enumeration, UsbNameTables names, QWidget* parent)
    : QDialog(parent),
      tvUSB(new QTreeWidget(this)),
      tvInfo(new QTreeWidget(this)),
      mnuBar(new QMenuBar(this)),
      mnuFile(mnuBar->addMenu(QStringLiteral("File"))),
      mnuExportTab(mnuFile->addAction(QStringLiteral("Export Selected Node Report to Text File..."))),
      mnuExportFull(mnuFile->addAction(QStringLiteral("Export Complete Report..."))),
      mnuImportFull(mnuFile->addAction(QStringLiteral("Import Complete Report..."))),
      mnuClose(mnuFile->addAction(QStringLiteral("Close Window"))),
      mnuRefresh(mnuBar->addAction(QStringLiteral("Refresh"))),
      m_enumeration(std::move(enumeration)),
      m_names(std::move(names))
{
    setWindowTitle(QStringLiteral("USB Device Report"));
    for (QTreeWidget* tree : {tvUSB, tvInfo}) {
        tree->setHeaderHidden(true);
        tree->setIndentation(platform::PixelsFromTwips(200));
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Long lines scroll sideways rather than being cut short.
        tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        tree->header()->setStretchLastSection(false);
    }
    tvUSB->setRootIsDecorated(false);
    tvUSB->setObjectName(QStringLiteral("tvUSB"));
    tvInfo->setObjectName(QStringLiteral("tvInfo"));
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(mnuBar);
    layout->addWidget(tvUSB, 3690);
    layout->addWidget(tvInfo, 4260);
    resize(platform::PixelsFromTwips(9135), platform::PixelsFromTwips(8100));

    connect(mnuExportTab, &QAction::triggered, this, &frmUSBReport::mnuExportTab_Click);
    connect(mnuExportFull, &QAction::triggered, this, &frmUSBReport::mnuExportFull_Click);
    connect(mnuImportFull, &QAction::triggered, this, &frmUSBReport::mnuImportFull_Click);
    connect(mnuClose, &QAction::triggered, this, &QDialog::accept);
    connect(mnuRefresh, &QAction::triggered, this, &frmUSBReport::mnuRefresh_Click);
    connect(tvUSB, &QTreeWidget::currentItemChanged, this, &frmUSBReport::ShowNodeDetails);
    connect(tvUSB, &QTreeWidget::itemCollapsed, this, &frmUSBReport::ShowNodeDetails);
}

frmUSBReport::~frmUSBReport() = default;

void frmUSBReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmUSBReport::Form_Load()
{
    imlUSB = UsbReportIcons();
    BuildDeviceTree(QStringLiteral("Local Computer"), Mode::Local);
}

void frmUSBReport::done(int result)
{
    tvUSB->clear();
    tvInfo->clear();
    QDialog::done(result);
}

void frmUSBReport::BuildDeviceTree(const QString& rootCaption, Mode mode)
{
    tvUSB->setEnabled(false);
    if (mode == Mode::Local) {
        switch (EnumerateUsbDevices(m_enumeration, m_list)) {
        case UsbEnumerationOutcome::Failed:
            platform::MsgBox(QStringLiteral("Quorvel encountered an error reading information about the USB devices."),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical,
                             QStringLiteral("Quorvel USB Error"));
            return;
        case UsbEnumerationOutcome::NoDevices:
            platform::MsgBox(QStringLiteral("This system has no USB Devices."), platform::MsgButtons::OK,
                             platform::MsgIcon::Critical);
            break;
        case UsbEnumerationOutcome::Show:
            break;
        }
    }
    const UsbReportTree tree = BuildUsbReportTree(m_list, rootCaption, strSelectDeviceKey);
    if (tree.Entries.isEmpty()) {
        tvUSB->setEnabled(tvUSB->topLevelItemCount() > 0);
        return;
    }
    {
        // The details follow the selection once the tree is whole.
        const QSignalBlocker blocker(tvUSB);
        tvUSB->clear();
        QHash<QString, QTreeWidgetItem*> items;
        for (const UsbTreeEntry& entry : tree.Entries) {
            QTreeWidgetItem* parent = items.value(entry.ParentKey);
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvUSB);
            item->setText(0, entry.Caption);
            item->setIcon(0, imlUSB.value(entry.ImageKey));
            item->setData(0, kKeyRole, entry.Key);
            items.insert(entry.Key, item);
        }
        QTreeWidgetItem* root = tvUSB->topLevelItem(0);
        root->setExpanded(true);
        tvUSB->setCurrentItem(root);
        tvUSB->setEnabled(true);
        if (QTreeWidgetItem* selected = items.value(tree.SelectKey)) {
            tvUSB->setCurrentItem(selected);
            tvUSB->scrollToItem(selected);
        }
    }
    ShowNodeDetails();
}

void frmUSBReport::ShowNodeDetails()
{
    const QTreeWidgetItem* selected = tvUSB->currentItem();
    tvInfo->clear();
    m_details = selected ? UsbNodeDetails(m_list, UsbNodeIndexOfKey(selected->data(0, kKeyRole).toString()), m_names)
                         : UsbDetailLines();
    QList<QTreeWidgetItem*> items;
    for (const UsbDetailLine& line : m_details.Lines()) {
        auto* item = line.Parent == UsbDetailLines::TopLevel ? new QTreeWidgetItem(tvInfo)
                                                             : new QTreeWidgetItem(items[line.Parent]);
        item->setText(0, line.Text);
        items.append(item);
    }
    tvInfo->expandAll();
    if (QTreeWidgetItem* first = tvInfo->topLevelItem(0))
        tvInfo->scrollToItem(first);
}

void frmUSBReport::mnuRefresh_Click()
{
    tvUSB->clear();
    new QTreeWidgetItem(tvUSB, {QStringLiteral("Please wait while the USB information is refreshed.")});
    BuildDeviceTree(QStringLiteral("Local Computer"), Mode::Local);
}

void frmUSBReport::mnuExportTab_Click()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.title = QStringLiteral("Export USB Information");
    request.filters = {{QStringLiteral("Text Files"), QStringLiteral("*.txt")},
                       {QStringLiteral("All Files"), QStringLiteral("*.*")}};
    request.initialFolder = StoredFolder(kLastUSBReportFile);
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(request);
    if (!answer.accepted)
        return;
    Store(kLastUSBReportFile, answer.fileName);
    WriteFile(answer.fileName, m_details.ExportBytes());
}

QString frmUSBReport::ChooseReportFile(bool save)
{
    platform::FileDialogRequest request;
    request.kind = save ? platform::FileDialogRequest::Save : platform::FileDialogRequest::Open;
    request.title = save ? QStringLiteral("Export Complete USB Report") : QStringLiteral("Import Complete USB Report");
    request.filters = {{QStringLiteral("Quorvel USB Reports"), QStringLiteral("*.qvu")},
                       {QStringLiteral("All Files"), QStringLiteral("*.*")}};
    request.initialFolder = StoredFolder(kLastCompleteUSBReportFile);
    const platform::FileDialogAnswer answer =
        save ? platform::GetSaveFileName(request) : platform::GetOpenFileName(request);
    if (!answer.accepted)
        return {};
    Store(kLastCompleteUSBReportFile, answer.fileName);
    return answer.fileName;
}

void frmUSBReport::mnuExportFull_Click()
{
    const QString path = ChooseReportFile(true);
    if (path.isEmpty())
        return;
    const QString computer = UsbReportComputerText(QHostInfo::localHostName(), QDateTime::currentDateTime(), QLocale());
    WriteFile(path, WriteUsbReport(m_list, computer));
}

void frmUSBReport::mnuImportFull_Click()
{
    const QString path = ChooseReportFile(false);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString failure;
    if (mdlFileFunctions::ReadWholeFile(path, kLargestUsbReportBytes, bytes, failure) != platform::ERROR_SUCCESS) {
        platform::MsgBox(QStringLiteral("Quorvel could not read the file ") + failure, platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return;
    }
    UsbReportContents report = ReadUsbReport(bytes);
    if (report.Status != UsbReportStatus::Loaded) {
        platform::MsgBox(UsbReportRefusal(report.Status), platform::MsgButtons::OK, platform::MsgIcon::None,
                         platform::ProgramTitle());
        return;
    }
    m_list = std::move(report.List);
    BuildDeviceTree(QStringLiteral("Remote Computer - ") + report.ComputerText, Mode::Imported);
}
