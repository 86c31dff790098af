#pragma once
// The quick command box: an editable list of the recent quick commands that
// sends on Return and takes pasted and dropped data in the script notation.

#include <QComboBox>

class QuickCommandBox final : public QComboBox {
    Q_OBJECT
public:
    explicit QuickCommandBox(QWidget* parent = nullptr);

signals:
    // Return or keypad Enter.
    void CommandEntered();

protected:
    // The keys arrive here, not at the line edit: the box is the focus widget
    // and calls the line edit's handler itself, past the line edit's filters.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Paste(Qt::KeyboardModifiers keys);
    // The text written in the notation of the paste format: with Shift the program's text format.
    void Insert(const QString& text, Qt::KeyboardModifiers keys);
};
