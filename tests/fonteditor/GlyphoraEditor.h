#pragma once
// Glyphora's main window on a fresh font for the window tests, and the way to
// run a command whose modal window the test fills in.

#include "fonteditor/FontDocument.h"
#include "fonteditor/FrmEdit.h"
#include "fonteditor/FrmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace fonttest {

// The main window on a fresh font, shown, with the canvas at the top left.
struct Editor {
    Editor() : window(font)
    {
        font.SetAllCharSizes(32, 32);
        window.resize(900, 700);
        window.show();
        window.ResizeWindowsToFit();
        picture = window.Canvas()->Picture();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The centre of a dot's square at the window's zoom.
    QPointF At(int x, int y) const
    {
        const int z = window.Canvas()->Zoom;
        return QPointF(x * z + z / 2.0, y * z + z / 2.0);
    }
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers keys = {})
    {
        const QPointF local = At(x, y);
        QMouseEvent event(type, local, picture->mapToGlobal(local), button, buttons, keys);
        QApplication::sendEvent(picture, &event);
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        Send(QEvent::MouseButtonPress, x, y, button, button, keys);
    }
    void Drag(int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        Send(QEvent::MouseMove, x, y, Qt::NoButton, button, keys);
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }
    QAction* Command(const QString& caption)
    {
        for (QAction* menu : window.menuBar()->actions())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == caption)
                    return action;
        ADD_FAILURE() << "no command " << caption.toStdString();
        return nullptr;
    }

    FontDocument font;
    FrmMain window;
    QWidget* picture;
};

// Runs the command, handing its modal window to fill while it is open; the
// window is closed afterwards.
template <typename Window> inline void RunWindow(QAction* command, const std::function<void(Window&)>& fill)
{
    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window) {
            reached = true;
            fill(*window);
            // Through the base class, where reject is public for every window.
            static_cast<QDialog*>(window)->reject();
        }
    });
    command->trigger();
    EXPECT_TRUE(reached);
}

} // namespace fonttest
