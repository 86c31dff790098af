#pragma once
// The code keypad window: a number entered in decimal, hexadecimal or binary
// and inserted into the active editor window as byte commands.

#include "editor/CodeKeypad.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class frmEdit;

class frmConvert final : public QWidget {
    Q_OBJECT
public:
    // activeEditor answers the editor window active in the main window, or
    // none; createEditor opens a new one.
    frmConvert(std::function<frmEdit*()> activeEditor, std::function<frmEdit*()> createEditor, QWidget* owner);

    QLabel* lblNumber;
    QList<QRadioButton*> optFormat;
    QList<QPushButton*> cmdNumber;
    QList<QPushButton*> cmdLetter;
    QPushButton* cmdBack;
    QPushButton* cmdClear;
    QPushButton* cmdInsertNumber;
    QPushButton* cmdClose;

protected:
    // The window sees typed keys before its controls.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdInsertNumber_Click();
    // Runs a step of the keypad and shows its state.
    template <typename Step> void Apply(Step step);
    void ShowState();

    CodeKeypad m_keypad;
    std::function<frmEdit*()> m_activeEditor;
    std::function<frmEdit*()> m_createEditor;
};
