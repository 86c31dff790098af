#pragma once
// The editor's text box: what it copies, drags and pastes is the script's
// text, whatever display lines an over-long line is shown in (DisplayLines),
// and Backspace and Delete at a display split take a character of the text.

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
};
