#pragma once
// The editor windows of the main window's document area as the file
// operations open documents into them: new windows start hidden and outside
// the collection of open windows, and join both when a flow keeps them.

#include "documents/SaveLoadForm.h"

#include <QList>

#include <functional>

class QMdiArea;
class cMDITabs;
class colEdit;
class frmEdit;

class DocumentWindows final : public SaveLoadWindows {
public:
    // joined is told of every window that joins the document area.
    DocumentWindows(QMdiArea& area, cMDITabs* tabs, colEdit& windows, std::function<void(frmEdit*)> joined);
    ~DocumentWindows() override;

    SaveLoadForm* NewForm() override;
    void DiscardForm(SaveLoadForm* form) override;
    void KeepForm(SaveLoadForm* form) override;
    QList<SaveLoadForm*> Forms() const override;

    // Hands a new window that no flow kept to another owner; null when it is
    // none of the new ones.
    frmEdit* TakeForm(SaveLoadForm* form);
    // The editor window of a form of this area; null for none.
    frmEdit* Editor(const SaveLoadForm* form) const;
    // The open editor windows, in the collection's order.
    QList<frmEdit*> Editors() const;

private:
    QMdiArea& m_area;
    cMDITabs* m_tabs;
    colEdit& m_windows;
    std::function<void(frmEdit*)> m_joined;
    // New windows that no flow has kept or discarded yet.
    QList<frmEdit*> m_pending;
};
