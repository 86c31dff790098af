#include "DocumentWindows.h"

#include "editor/clsEdit.h"
#include "editor/colEdit.h"
#include "editor/frmEdit.h"

DocumentWindows::DocumentWindows(QMdiArea& area, cMDITabs* tabs, colEdit& windows, std::function<void(frmEdit*)> joined)
    : m_area(area),
      m_tabs(tabs),
      m_windows(windows),
      m_joined(std::move(joined))
{
}

DocumentWindows::~DocumentWindows() { qDeleteAll(m_pending); }

SaveLoadForm* DocumentWindows::NewForm()
{
    auto* editor = new frmEdit(m_tabs);
    m_pending.append(editor);
    return &editor->DocumentForm();
}

void DocumentWindows::DiscardForm(SaveLoadForm* form)
{
    for (frmEdit* editor : m_pending) {
        if (&editor->DocumentForm() == form) {
            m_pending.removeOne(editor);
            delete editor;
            return;
        }
    }
}

frmEdit* DocumentWindows::TakeForm(SaveLoadForm* form)
{
    for (frmEdit* editor : m_pending)
        if (&editor->DocumentForm() == form) {
            m_pending.removeOne(editor);
            return editor;
        }
    return nullptr;
}

void DocumentWindows::KeepForm(SaveLoadForm* form)
{
    for (frmEdit* editor : m_pending) {
        if (&editor->DocumentForm() != form)
            continue;
        m_pending.removeOne(editor);
        editor->ShowIn(m_area);
        QString key;
        m_windows.AddExistingForm(key, editor);
        if (m_joined)
            m_joined(editor);
        return;
    }
    // A window already open (a reload) keeps its one entry; it only comes to the front.
    if (frmEdit* editor = Editor(form))
        editor->Activate();
}

QList<frmEdit*> DocumentWindows::Editors() const
{
    QList<frmEdit*> editors;
    for (const std::shared_ptr<clsEdit>& item : m_windows)
        if (auto* editor = dynamic_cast<frmEdit*>(item->EditForm()))
            editors << editor;
    return editors;
}

QList<SaveLoadForm*> DocumentWindows::Forms() const
{
    QList<SaveLoadForm*> forms;
    for (frmEdit* editor : Editors())
        forms << &editor->DocumentForm();
    return forms;
}

frmEdit* DocumentWindows::Editor(const SaveLoadForm* form) const
{
    for (frmEdit* editor : Editors() + m_pending)
        if (&editor->DocumentForm() == form)
            return editor;
    return nullptr;
}
