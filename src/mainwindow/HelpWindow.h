#pragma once
// The help pages in a browser window, opened at the topic of a help context.

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QTextBrowser;

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    // A window of its own, not the owner's child, so that a modal box that asks
    // for help leaves it usable; it opens centred over the owner.
    explicit HelpWindow(QWidget* owner = nullptr);

    // Shows the window, in front, at the topic. Asked from a modal box, it
    // stands beside the box and in front of it, so that neither hides the other.
    void ShowTopic(int32_t context);
    // Shows a page made for the moment (a topic no help page holds), the same way.
    void ShowPage(const QString& html);

    // Where a window of the frame rectangle goes beside the box's frame: on the
    // side of the screen with more room, narrowed to that room while a usable
    // width remains, its top level with the box's and kept on the screen.
    static QRect BesideBox(const QRect& box, const QRect& window, const QRect& screen);

    QTextBrowser* txtPage;

private:
    void Present();

    QPointer<QWidget> m_owner;
};
