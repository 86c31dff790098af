#pragma once
// The Go To window: moves the caret of the active editor window to a typed
// character position (counted from 0 as selections count, not a line number).

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class frmEdit;

class frmGoto final : public QWidget {
    Q_OBJECT
public:
    // activeEditor answers the editor window active in the main window, or none.
    frmGoto(std::function<frmEdit*()> activeEditor, QWidget* owner);

    QLineEdit* txtGo;
    QPushButton* cmdGo;

protected:
    bool event(QEvent* event) override;
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdGo_Click();

    std::function<frmEdit*()> m_activeEditor;
};
