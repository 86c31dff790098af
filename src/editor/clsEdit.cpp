#include "editor/clsEdit.h"

void clsEdit::SetEditForm(EditWindow* NewForm)
{
    m_form = NewForm;
    if (m_form)
        m_form->ShowInWindowState();
}

void clsEdit::CreateNew(const clsEditWindowFactory& NewWindow) { m_form = NewWindow(); }
