#pragma once
// The help pages in a browser window, opened at the topic of a help context.

#include <QWidget>

#include <cstdint>

class QTextBrowser;

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the window, in front, at the topic.
    void ShowTopic(int32_t context);

    QTextBrowser* txtPage;
};
