#pragma once
// Input delivered where a user's input arrives: a click lands on the widget
// under the pointer, keys go to the widget that has the focus, and a drop goes
// to the widget under the pointer that takes drops. Input handed to an inner
// child instead (a combo box's line edit, a view's viewport) can pass where
// the program fails a user: a combo box passes its keys on to its line edit
// past that line edit's event filters.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace qvtest {

// Clicks a point of the visible control (in its own coordinates), its window
// brought to the front first, through the window as the pointer clicks.
// Returns the widget that has the focus afterwards, where keys typed next go.
inline QWidget* ClickAt(QWidget& control, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* window = control.window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QTest::mouseClick(window->windowHandle(), button, {}, control.mapTo(window, point));
    return QApplication::focusWidget();
}

// Clicks the middle of the visible control, as ClickAt does.
inline QWidget* ClickOn(QWidget& control, Qt::MouseButton button = Qt::LeftButton)
{
    return ClickAt(control, control.rect().center(), button);
}

// Keys for the widget that has the focus, as a keyboard gives them.
inline void TypeKeys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Drags the data in from outside, over the middle of the control, and lets go
// with those keys held. The drag goes to the innermost widget there that takes
// drops, as the window system hands it on. False when no widget took it.
inline bool DropOn(QWidget& control, const QMimeData& data, Qt::KeyboardModifiers keys)
{
    QWidget* window = control.window();
    const QPoint at = control.mapTo(window, control.rect().center());
    QWidget* target = window->childAt(at);
    if (!target)
        target = window;
    while (!target->isWindow() && !target->acceptDrops())
        target = target->parentWidget();
    if (!target->acceptDrops())
        return false;
    const QPoint local = target->mapFrom(window, at);
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(local), Qt::CopyAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace qvtest
