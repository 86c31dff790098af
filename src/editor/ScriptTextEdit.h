#pragma once
// The editor's text box: what it copies, drags and pastes is the script's
// text, whatever display lines an over-long line is shown in (DisplayLines),
// and a display split is no character to any key: Backspace and Delete beside
// one take a character of the text, the word keys read it as nothing, and a
// selection of a split alone is a caret.

#include <QPlainTextEdit>

class ScriptTextEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ScriptTextEdit(QWidget* parent = nullptr);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // True when the key was a word key, and used.
    bool WordKey(const QKeyEvent& key);
};
