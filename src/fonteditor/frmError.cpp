#include "frmError.h"

#include "ErrorHandler.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Glyphora {

frmError::frmError(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmError"));
    setWindowTitle(QStringLiteral("Glyphora Fatal Error"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("A fatal error has occurred in the Glyphora application.  An error log has been generated "
                       "(errlog.txt) in the folder %1. You can view information about the error below, and select "
                       "how you would like to proceed.")
            .arg(GlyphoraError::ErrorLogFolder()),
        this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    txtError = new QPlainTextEdit(this);
    txtError->setObjectName(QStringLiteral("txtError"));
    txtError->setReadOnly(true);
    txtError->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(txtError);
    auto* buttons = new QHBoxLayout;
    cmdAbort = new QPushButton(QStringLiteral("Abort Operation"), this);
    cmdResume = new QPushButton(QStringLiteral("Try to Resume"), this);
    cmdTrySave = new QPushButton(QStringLiteral("Try to Save and Terminte"), this);
    const std::pair<QPushButton*, int> choices[] = {{cmdAbort, GlyphoraError::AbortOperation},
                                                    {cmdResume, GlyphoraError::TryToResume},
                                                    {cmdTrySave, GlyphoraError::TryToSaveAndTerminate}};
    for (const auto& [button, choice] : choices) {
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, choice = choice] {
            m_choice = choice;
            accept();
        });
    }
    cmdAbort->setObjectName(QStringLiteral("cmdAbort"));
    cmdResume->setObjectName(QStringLiteral("cmdResume"));
    cmdTrySave->setObjectName(QStringLiteral("cmdTrySave"));
    layout->addLayout(buttons);
}

int frmError::PromptUser(const QString& record)
{
    txtError->setPlainText(record);
    m_choice = GlyphoraError::AbortOperation;
    exec();
    return m_choice;
}

void frmError::closeEvent(QCloseEvent* event) { event->ignore(); }

// Esc does not close it either: only a choice does.
void frmError::reject() {}

void frmError::Install()
{
    GlyphoraError::SetErrorPrompt([](const QString& record) {
        frmError window(QApplication::activeWindow());
        return window.PromptUser(record);
    });
}

} // namespace Glyphora
