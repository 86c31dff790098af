#pragma once
// The fatal error window: shows the error record and asks how to go on.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// In a namespace of its own: Quorvel has an error window of the same name.
namespace Glyphora {

class frmError : public QDialog {
    Q_OBJECT
public:
    explicit frmError(QWidget* parent = nullptr);

    // Shows the record modally; 0 Try to Resume, 1 Try to Save and Terminte, 2 Abort Operation.
    int PromptUser(const QString& record);
    // Makes the window the global error handler's prompt.
    static void Install();

    QPlainTextEdit* txtError;
    QPushButton* cmdAbort;
    QPushButton* cmdResume;
    QPushButton* cmdTrySave;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    int m_choice = 2;
};

} // namespace Glyphora
