// The upload window's list commands: add, remove, move, sort, rename in place
// and files dropped onto the list, each kept in step with the settings file.

#include "frmUploadFile.h"

#include "UploadKinds.h"
#include "core/FileFunctions.h"
#include "core/GeneralUtilities.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "platform/CodePage1252.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/SpecialFolders.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

namespace {
// The font file's name field: 27 bytes from its sixth byte.
constexpr qint64 kFontNameOffset = 5;
constexpr qint64 kFontNameLength = 27;
// The part of a firmware file that its header tags are looked for in.
constexpr int32_t kFirmwareHeaderLength = 8192;
constexpr int32_t kFirmwareVersionTag = 1;

QStringList DroppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}
} // namespace

QTreeWidgetItem* frmUploadFile::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = lstFiles->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmUploadFile::KeepSorted()
{
    if (m_sorted)
        lstFiles->sortItems(m_sortColumn, m_sortOrder);
}

QString frmUploadFile::DefaultDescription(const QString& kind, const QString& fileName) const
{
    const QString title = QFileInfo(fileName).fileName();
    if (kind == UploadKinds::kFont) {
        QFile file(fileName);
        if (platform::OpenRegularFile(file) != platform::RegularFileOpen::Opened || !file.seek(kFontNameOffset))
            return title;
        return platform::FromCp1252(file.read(kFontNameLength));
    }
    if (kind == UploadKinds::kFirmware || kind == UploadKinds::kSpiFirmware) {
        int32_t length = kFirmwareHeaderLength;
        const QString version =
            mdlGeneral::strGetTagData(mdlFileFunctions::strGetTextFileData(fileName, length), kFirmwareVersionTag)
                .value_or(QString());
        return version.isEmpty() ? title : version;
    }
    return title;
}

void frmUploadFile::cmdAdd_Click()
{
    const QString kind = cboFileType->currentText();
    const QString key = UploadKinds::LastOpenKey(kind);
    clsSettingsSaverLoader* store = Globals()->objSettings ? Globals()->objSettings->objSaverLoader.get() : nullptr;
    platform::FileDialogRequest request = cdgDialog;
    request.kind = platform::FileDialogRequest::Open;
    request.title = QStringLiteral("Select ") + kind + QStringLiteral(" file");
    const QString last = store ? store->GS(key) : QString();
    request.initialFolder = last.isEmpty() ? platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL) : last;
    const platform::FileDialogAnswer answer = platform::GetOpenFileName(request);
    if (!answer.accepted || answer.fileName.isEmpty())
        return;
    if (store)
        store->SS(key, answer.fileName);
    const QString title = QFileInfo(answer.fileName).fileName();
    const QString description =
        platform::InputBox({QStringLiteral("Enter a description for '") + title + QStringLiteral("':"),
                            QStringLiteral("Add ") + kind, DefaultDescription(kind, answer.fileName).trimmed()})
            .trimmed();
    if (description.isEmpty())
        return;
    const QString section = CurrentSection();
    const pugi::xml_node element = m_lists.AddFileToSettings(answer.fileName, description, section, true);
    QTreeWidgetItem* item = AddListItem(description, answer.fileName, element);
    KeepSorted();
    lstFiles->clearSelection();
    item->setSelected(true);
    lstFiles->setCurrentItem(item);
    lstFiles->scrollToItem(item);
}

void frmUploadFile::cmdRemove_Click()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item) {
        platform::MsgBox(QStringLiteral("You must select a file to remove."), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical);
        return;
    }
    m_lists.RemoveEntry(CurrentSection(), m_elements.take(item));
    delete item;
}

void frmUploadFile::MoveSelectedItem(int direction)
{
    m_sorted = false;
    QTreeWidgetItem* item = SelectedItem();
    if (!item) {
        platform::MsgBox(QStringLiteral("You must select an item from the list to move before clicking the Up or "
                                        "Down button."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
    } else {
        const int from = lstFiles->indexOfTopLevelItem(item);
        const int to = std::clamp(from + direction, 0, lstFiles->topLevelItemCount() - 1);
        const bool loading = std::exchange(m_loading, true);
        lstFiles->takeTopLevelItem(from);
        lstFiles->insertTopLevelItem(to, item);
        m_loading = loading;
        lstFiles->clearSelection();
        item->setSelected(true);
        lstFiles->setCurrentItem(item);
        lstFiles->scrollToItem(item);
    }
    UpdateXMLTree(CurrentSection(), true);
    lstFiles->setFocus();
}

void frmUploadFile::LV_ColumnSort(int column)
{
    if (m_sortColumn != column) {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    } else {
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    m_sorted = true;
    KeepSorted();
    UpdateXMLTree(CurrentSection(), true);
}

void frmUploadFile::lstFiles_AfterLabelEdit(QTreeWidgetItem* item, int column)
{
    if (m_loading || column != 0 || !m_elements.contains(item))
        return;
    m_lists.RenameEntry(CurrentSection(), m_elements.value(item), item->text(0));
}

void frmUploadFile::DropFiles(const QStringList& paths)
{
    const QString section = CurrentSection();
    for (const QString& path : paths) {
        const QString name = mdlFileFunctions::RemovePath(path);
        const pugi::xml_node element = m_lists.AddFileToSettings(path, name, section, true);
        AddListItem(name, path, element);
    }
    KeepSorted();
}

bool frmUploadFile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lstFiles->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls() && lstFiles->isEnabled()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = DroppedFiles(drop->mimeData());
        if (paths.isEmpty())
            platform::MsgBox(QStringLiteral("The item you dropped in the upload file window was not a file. This "
                                            "window can only accept files being dragged into it, which will be added "
                                            "to the list."));
        else
            DropFiles(paths);
        drop->acceptProposedAction();
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}
