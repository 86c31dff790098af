// The Edit menu's "Insert Resource" submenu: it lists the active document's
// resources, inserts the command of the one chosen, and opens the Resources
// window from "More...".
#include "frmMain.h"

#include "documents/DocumentResources.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/frmEdit.h"
#include "editor/frmResources.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>

void frmMain::BuildResourceMenu(QMenu* edit)
{
    mnuResource = edit->addMenu(QStringLiteral("Insert Resource"));
    // The list follows the active document and what was added to it since.
    connect(edit, &QMenu::aboutToShow, this, &frmMain::RefreshResourceMenu);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &frmMain::RefreshResourceMenu);
    RefreshResourceMenu();
}

void frmMain::RefreshResourceMenu()
{
    mnuResource->clear();
    frmEdit* editor = ActiveEditor();
    const QStringList names = editor ? editor->StoredFilesByt->EnumStoredFileNames() : QStringList();
    // On the menu itself: a window enabled again after start-up re-enables
    // its child menus unless they were disabled themselves.
    mnuResource->setEnabled(!names.isEmpty());
    const QStringList captions = DocumentResources::InsertResourceCaptions(names);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (i < DocumentResources::ListedNames) {
            const QString name = captions[i];
            mnuResource->addAction(name, this, [this, name] {
                if (frmEdit* active = ActiveEditor()) {
                    active->ReplaceSelection(DocumentResources::ResourceCommand(name));
                    active->txtEdit->setFocus();
                }
            });
        } else {
            mnuResource->addAction(captions[i], this, [this] {
                if (frmEdit* active = ActiveEditor()) {
                    frmResources window(*active, this);
                    window.exec();
                }
            });
        }
    }
}
