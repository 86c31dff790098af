#include "ScriptDialogWindows.h"

#include "InputBox.h"
#include "PopupMenu.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QInputDialog>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

namespace platform {
namespace {

QString AskForText(const InputBoxRequest& request)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.defaultText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QIcon IconOf(const QByteArray& picture)
{
    QPixmap pixmap;
    return !picture.isEmpty() && pixmap.loadFromData(picture) ? QIcon(pixmap) : QIcon();
}

// An item with items under it opens a submenu; choosing it itself is not possible then.
int32_t ChooseFromMenu(const PopupMenuRequest& request)
{
    QMenu menu(QApplication::activeWindow());
    QHash<int32_t, QMenu*> submenus{{0, &menu}};
    QHash<QAction*, int32_t> indexes;
    for (int32_t index = 1; index <= request.items.size(); ++index) {
        const PopupMenuItem& item = request.items[index - 1];
        QMenu* parent = submenus.value(item.parent, &menu);
        const bool hasChildren = std::any_of(request.items.begin(), request.items.end(),
                                             [index](const PopupMenuItem& other) { return other.parent == index; });
        QAction* action = nullptr;
        if (hasChildren) {
            QMenu* submenu = parent->addMenu(IconOf(item.picture), item.caption);
            submenus.insert(index, submenu);
            action = submenu->menuAction();
        } else {
            action = parent->addAction(IconOf(item.picture), item.caption);
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            indexes.insert(action, index);
        }
        action->setVisible(item.visible);
        action->setEnabled(item.enabled);
        if (item.isDefault)
            parent->setDefaultAction(action);
    }
    return indexes.value(menu.exec(QCursor::pos()), 0);
}

} // namespace

void InstallScriptDialogs()
{
    SetInputBoxHandler(AskForText);
    SetPopupMenuHandler(ChooseFromMenu);
}

} // namespace platform
