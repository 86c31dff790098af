#include "frmError.h"

#include "ErrorReporter.h"
#include "SettingsFile.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmError::frmError(QWidget* parent)
    : QDialog(parent),
      lblErrorMessage(new QLabel(this)),
      Label1(new QLabel(QStringLiteral(" You can view information about the error below, and select how you would "
                                       "like to proceed."),
                        this)),
      Label2(new QLabel(QStringLiteral("Your scripts and resources were dumped to the Recovery folder."), this)),
      txtError(new QPlainTextEdit(this)),
      cmdAbort(new QPushButton(QStringLiteral("Abort Operation"), this)),
      cmdTrySave(new QPushButton(QStringLiteral("Try to Save and Terminate"), this)),
      cmdResume(new QPushButton(QStringLiteral("Try to Resume"), this))
{
    setWindowTitle(QStringLiteral("Quorvel Fatal Error"));
    setModal(true);
    // The log lies in the configuration folder, wherever the program file is.
    lblErrorMessage->setText(QStringLiteral("A fatal error has occurred in the Quorvel application. An error log has "
                                            "been generated (errlog.txt) in the folder %1. ")
                                 .arg(mdlGeneral::GetConfigurationFolder()));
    lblErrorMessage->setWordWrap(true);
    Label1->setWordWrap(true);
    txtError->setReadOnly(true);
    txtError->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {cmdAbort, cmdTrySave, cmdResume}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblErrorMessage);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(txtError, 1);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(cmdResume, &QPushButton::clicked, this, [this] { Choose(ErrorReporter::ChoiceResume); });
    connect(cmdTrySave, &QPushButton::clicked, this, [this] { Choose(ErrorReporter::ChoiceSaveAndTerminate); });
    connect(cmdAbort, &QPushButton::clicked, this, [this] { Choose(ErrorReporter::ChoiceAbort); });
}

int frmError::PromptUser()
{
    exec();
    return m_result;
}

void frmError::Install()
{
    ErrorReporter::SetPrompt([](const QString& record) {
        // One window for the whole run, hidden between reports.
        static frmError* window = new frmError;
        window->txtError->setPlainText(QString(record).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return window->PromptUser();
    });
}

void frmError::Choose(int result)
{
    m_result = result;
    done(result);
}

void frmError::closeEvent(QCloseEvent* event)
{
    // Only the three buttons decide how the program goes on.
    event->ignore();
}

void frmError::reject() {}
