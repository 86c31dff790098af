#pragma once
// The placeholder of the console feature that is not offered yet: a
// full-screen console that says so and waits for the user.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

// A full-screen text console: lines written to it, one line read back.
class ConsoleWindow final : public QDialog {
    Q_OBJECT
public:
    // The most characters one input holds, its line end included.
    static constexpr int MaxInput = 256;

    explicit ConsoleWindow(QWidget* parent = nullptr);

    void Write(const QString& text);
    // Waits until the user ends a line with Enter; the line without its end.
    QString ReadLine();

private:
    QPlainTextEdit* m_screen;
    QLineEdit* m_input;
};

namespace mdlCnslGme {

// Opens the console over the parent's screen, tells the user the feature is
// not available, waits for the user's input and closes the console again.
void RunConsole(QWidget* parent);

} // namespace mdlCnslGme
