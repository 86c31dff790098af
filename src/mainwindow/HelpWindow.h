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

    // Shows the window, in front, at the topic.
    void ShowTopic(int32_t context);

    QTextBrowser* txtPage;

private:
    QPointer<QWidget> m_owner;
};
