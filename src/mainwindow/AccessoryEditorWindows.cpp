#include "mainwindow/AccessoryEditorWindows.h"

#include "core/clsGlobalObjects.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/colEdit.h"
#include "editor/frmEdit.h"
#include "mainwindow/DocumentWindows.h"

#include <QMdiSubWindow>

namespace {

clsSaveLoadManager& Manager() { return *Globals()->objSaveLoadManager; }

// The collection format accessory scripts are kept in.
const QString kCollectionFormat = QStringLiteral("QVCFile");
constexpr int32_t kSaveFormat = 1;

// A script window is a hidden child of the owner. Hidden explicitly: a child
// made before the owner is first shown would otherwise be shown with it.
void AdoptHidden(frmEdit& editor, QWidget& owner)
{
    editor.setParent(&owner);
    editor.hide();
}

} // namespace

AccessoryEditorWindows::AccessoryEditorWindows(QWidget& owner, cMDITabs* tabs, DocumentWindows& documents)
    : m_owner(owner),
      m_tabs(tabs),
      m_documents(documents)
{
}

AccessoryWindow* AccessoryEditorWindows::NewWindow()
{
    auto* editor = new frmEdit(m_tabs);
    AdoptHidden(*editor, m_owner);
    return editor;
}

int32_t AccessoryEditorWindows::OpenDirect(const QString& fileName, AccessoryWindow*& window, QString& errorText)
{
    SaveLoadForm* form = nullptr;
    const int32_t result = Manager().OpenDirectToForm(fileName, form);
    frmEdit* editor = result == 0 ? m_documents.TakeForm(form) : nullptr;
    if (!editor) {
        errorText = Manager().LastErrorDesc();
        return result != 0 ? result : 1;
    }
    AdoptHidden(*editor, m_owner);
    window = editor;
    return 0;
}

int32_t AccessoryEditorWindows::SaveCollection(AccessoryWindow& window)
{
    auto& editor = dynamic_cast<frmEdit&>(window);
    if (!Manager().AssignProcessor(editor.DocumentForm(), kSaveFormat, kCollectionFormat))
        return 1;
    bool saveAs = false;
    return Manager().HandleSave(saveAs, editor.DocumentForm());
}

void AccessoryEditorWindows::TakeBack(AccessoryWindow& window)
{
    auto& editor = dynamic_cast<frmEdit&>(window);
    auto* frame = qobject_cast<QMdiSubWindow*>(editor.parentWidget());
    if (!frame)
        return;
    // No longer an open document; its empty frame closes as a document's does.
    Globals()->objEditWindows->FormIsUnloading(&editor, true);
    frame->setWidget(nullptr);
    AdoptHidden(editor, m_owner);
    frame->close();
}
