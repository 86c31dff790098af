// The main window's drops: documents dropped anywhere on it open as the Open
// command opens them; other files dropped on the toolbar go to the printer
// through the upload window, whose checks they pass first, and elsewhere
// into an editor, as a drop on its text takes them.

#include "frmMain.h"

#include "core/clsGlobalObjects.h"
#include "documents/SaveLoadForm.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/frmEdit.h"
#include "maintenance/upload/DirectUploadResult.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/DroppedFiles.h"

#include <QDropEvent>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

clsSaveLoadManager& Manager() { return *Globals()->objSaveLoadManager; }

bool IsDocument(const DroppedFiles::Item& item)
{
    const DroppedFiles::Kind kind = DroppedFiles::KindOf(Manager(), item.path);
    return kind == DroppedFiles::Kind::Document || kind == DroppedFiles::Kind::Workspace;
}

// Hands the files and attachments dropped on the watched widget on.
class DropWatch final : public QObject {
public:
    DropWatch(QWidget& watched, std::function<void(const DroppedFiles&)> dropped)
        : QObject(&watched),
          m_dropped(std::move(dropped))
    {
        watched.setAcceptDrops(true);
        watched.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData() || !DroppedFiles::Offers(*drop->mimeData()))
            return QObject::eventFilter(watched, event);
        drop->acceptProposedAction();
        if (type == QEvent::Drop)
            m_dropped(DroppedFiles(*drop->mimeData()));
        return true;
    }

private:
    std::function<void(const DroppedFiles&)> m_dropped;
};

} // namespace

void frmMain::BuildDrops()
{
    new DropWatch(*tbrToolbar, [this](const DroppedFiles& dropped) {
        const QList<DroppedFiles::Item>& items = dropped.Items();
        if (!std::all_of(items.begin(), items.end(), IsDocument) && RefusedWhileBusy(kSendRefusal))
            return;
        bool stopped = false;
        const std::optional<BusyState::Scope> dropping = DroppingSeveral(items.size(), stopped);
        for (const DroppedFiles::Item& item : items) {
            if (stopped)
                return;
            if (IsDocument(item))
                OpenDropped(item);
            else if (SendFileDirectly(item.path) != DirectUploadResult::Sent)
                return;
        }
    });
    // Editors take what is dropped on their text themselves.
    new DropWatch(*this, [this](const DroppedFiles& dropped) { OpenDroppedFiles(dropped); });
}

void frmMain::OpenDroppedFiles(const DroppedFiles& dropped)
{
    // Documents open each in a window; the other files go to one editor as
    // if dropped on its text, where plain text needs no question.
    bool stopped = false;
    const std::optional<BusyState::Scope> dropping = DroppingSeveral(dropped.Items().size(), stopped);
    QList<DroppedFiles::Item> others;
    for (const DroppedFiles::Item& item : dropped.Items()) {
        if (stopped)
            return;
        if (IsDocument(item))
            OpenDropped(item);
        else
            others.append(item);
    }
    if (others.isEmpty() || stopped)
        return;
    // One file of no known kind is offered the import formats, as the Open command offers them.
    if (others.size() == 1 && DroppedFiles::KindOf(Manager(), others[0].path) == DroppedFiles::Kind::Other) {
        OpenDropped(others[0]);
        return;
    }
    QList<EditorDrop::Item> files;
    for (const DroppedFiles::Item& item : others)
        files.append({item.path, item.name});
    frmEdit* active = ActiveEditor();
    frmEdit* editor = active && active->IsVirgin() ? active : CreateNewEditForm();
    editor->Activate();
    editor->DropFiles(files, files.size() == 1);
    UpdateDocumentCommands();
}

// Files taken one after another are work: a close meanwhile asks, and waits
// for the file under way; no further file is taken.
std::optional<BusyState::Scope> frmMain::DroppingSeveral(qsizetype count, bool& stopped)
{
    if (count < 2)
        return std::nullopt;
    return std::optional<BusyState::Scope>(std::in_place, m_busy, BusyState::Work::FileDrop, QString(),
                                           [&stopped] { stopped = true; });
}

void frmMain::OpenDropped(const DroppedFiles::Item& item)
{
    if (DroppedFiles::KindOf(Manager(), item.path) == DroppedFiles::Kind::Workspace) {
        if (!item.attachment)
            OpenWorkspace(item.path);
        return;
    }
    // An untouched window takes the document in place of a new one.
    frmEdit* active = ActiveEditor();
    SaveLoadForm* form = active && active->IsVirgin() ? &active->DocumentForm() : nullptr;
    const int32_t result = Manager().OpenByFilename(item.path, form);
    if (!item.attachment) {
        AfterFileOpen(result, form);
        return;
    }
    // An attachment's file goes with the drop: the document keeps only its
    // name, and its first save asks where to store it.
    if (frmEdit* editor = m_documents->Editor(form)) {
        editor->SetFilename(item.name);
        editor->SetExportName(item.name);
        editor->SetForceSaveAs(true);
        editor->FileChanged();
        editor->Activate();
        UpdateDocumentCommands();
    }
}
