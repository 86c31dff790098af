#include "WorkspaceWindows.h"

#include "editor/cMDITabs.h"
#include "editor/clsEdit.h"
#include "editor/colEdit.h"
#include "editor/frmEdit.h"
#include "mainwindow/DocumentWindows.h"
#include "platform/WindowUnits.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

namespace {
double Twips(int pixels) { return platform::TwipsFromPixels(pixels); }
int Pixels(double twips) { return platform::PixelsFromTwips(int32_t(std::lround(twips))); }
} // namespace

WorkspaceWindows::WorkspaceWindows(DocumentWindows& documents, colEdit& windows, cMDITabs* tabs,
                                   std::function<frmEdit*()> active)
    : m_documents(documents),
      m_windows(windows),
      m_tabs(tabs),
      m_active(std::move(active))
{
}

QMdiSubWindow* WorkspaceWindows::Frame(const SaveLoadForm& form) const
{
    const frmEdit* editor = m_documents.Editor(&form);
    return editor ? qobject_cast<QMdiSubWindow*>(editor->parentWidget()) : nullptr;
}

const SaveLoadForm* WorkspaceWindows::ActiveForm() const
{
    frmEdit* editor = m_active();
    return editor ? &editor->DocumentForm() : nullptr;
}

int32_t WorkspaceWindows::FormWindowState(const SaveLoadForm& form) const
{
    const QMdiSubWindow* frame = Frame(form);
    if (frame && frame->isMaximized())
        return StateMaximized;
    if (frame && frame->isMinimized())
        return StateMinimized;
    return StateNormal;
}

void WorkspaceWindows::SetFormWindowState(SaveLoadForm& form, int32_t state)
{
    QMdiSubWindow* frame = Frame(form);
    if (!frame)
        return;
    if (state == StateMaximized)
        frame->showMaximized();
    else if (state == StateMinimized)
        frame->showMinimized();
    else
        frame->showNormal();
}

WorkspaceArea::Placement WorkspaceWindows::FormPlacement(const SaveLoadForm& form) const
{
    const QMdiSubWindow* frame = Frame(form);
    if (!frame)
        return {};
    const QRect place = frame->geometry();
    return {Twips(place.top()), Twips(place.left()), Twips(place.width()), Twips(place.height())};
}

void WorkspaceWindows::SetFormPlacement(SaveLoadForm& form, const Placement& placement)
{
    QMdiSubWindow* frame = Frame(form);
    if (!frame)
        return;
    QRect place = frame->geometry();
    if (placement.top)
        place.moveTop(Pixels(*placement.top));
    if (placement.left)
        place.moveLeft(Pixels(*placement.left));
    if (placement.width)
        place.setWidth(Pixels(*placement.width));
    if (placement.height)
        place.setHeight(Pixels(*placement.height));
    // A stored place never puts a window out of reach.
    if (const QMdiArea* area = frame->mdiArea())
        place = platform::BoundedToArea(place, area->viewport()->rect());
    frame->setGeometry(place);
}

int32_t WorkspaceWindows::TabIndex(const SaveLoadForm& form) const
{
    QMdiSubWindow* frame = Frame(form);
    return m_tabs && frame ? m_tabs->IndexByHwnd(frame) : -1;
}

void WorkspaceWindows::RevealInMain(SaveLoadForm& form)
{
    if (frmEdit* editor = m_documents.Editor(&form)) {
        editor->RevealInMain();
        editor->Activate();
    }
}

bool WorkspaceWindows::WorkspacePropertiesChanged(const SaveLoadForm& form) const
{
    const frmEdit* editor = m_documents.Editor(&form);
    return editor && editor->WorkspacePropertiesChanged();
}

void WorkspaceWindows::SetWorkspacePropertiesChanged(SaveLoadForm& form, bool value)
{
    if (frmEdit* editor = m_documents.Editor(&form))
        editor->SetWorkspacePropertiesChanged(value);
}

void WorkspaceWindows::UnloadAndRemove(SaveLoadForm& form)
{
    const frmEdit* editor = m_documents.Editor(&form);
    for (const std::shared_ptr<clsEdit>& item : m_windows) {
        if (editor && item->EditForm() == editor) {
            m_windows.UnloadAndRemove(item);
            return;
        }
    }
}
