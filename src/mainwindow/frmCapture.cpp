#include "frmCapture.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/mdlError.h"
#include "editor/EditorFont.h"
#include "editor/EditorKeys.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SpecialFolders.h"
#include "script/clsScriptProcessor.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kStart = QStringLiteral("Send Script and Capture");
const QString kStop = QStringLiteral("Stop Capture");
constexpr int kCaptureIntervalMs = 15;

} // namespace

frmCapture::frmCapture(clsCommuncation& connection, clsScriptProcessor& interpreter, QWidget* parent)
    : QDialog(parent),
      lblMessage(new QLabel(QStringLiteral("Use this interface to issue commands to the currently printer and capture "
                                           "the result directly to a file. "))),
      lblScript(
          new QLabel(QStringLiteral("Commands to send to initiate data request (standard simple Quorvel notation):"))),
      txtEdit(new QPlainTextEdit),
      lblFilename(new QLabel(QStringLiteral("Filename:"))),
      txtFileName(new QLineEdit),
      cmdSelectFileName(new QPushButton(QStringLiteral("Select"))),
      Frame1(new QGroupBox(QStringLiteral("Progress"))),
      Label1(new QLabel(QStringLiteral("Received so far:"))),
      lblBytes(new QLabel(QStringLiteral("0 bytes"))),
      lblRate(new QLabel(QStringLiteral("Current Data Rate:"))),
      lblSpeed(new QLabel(QStringLiteral("0.0 kb/s"))),
      cmdStart(new QPushButton(kStart)),
      cmdClose(new QPushButton(QStringLiteral("Close Dialog"))),
      tmrCapture(new QTimer(this)),
      m_connection(connection),
      m_interpreter(interpreter),
      m_session(connection)
{
    setWindowTitle(QStringLiteral("Capture to File"));
    setObjectName(QStringLiteral("frmCapture"));
    for (auto [widget, name] :
         std::initializer_list<std::pair<QWidget*, const char*>>{{txtEdit, "txtEdit"},
                                                                 {txtFileName, "txtFileName"},
                                                                 {cmdSelectFileName, "cmdSelectFileName"},
                                                                 {lblBytes, "lblBytes"},
                                                                 {lblSpeed, "lblSpeed"},
                                                                 {cmdStart, "cmdStart"},
                                                                 {cmdClose, "cmdClose"}})
        widget->setObjectName(QLatin1String(name));
    lblMessage->setWordWrap(true);
    txtEdit->setFont(EditorFont());
    txtEdit->installEventFilter(this);
    tmrCapture->setObjectName(QStringLiteral("tmrCapture"));
    tmrCapture->setInterval(kCaptureIntervalMs);

    auto* file = new QHBoxLayout;
    file->addWidget(lblFilename);
    file->addWidget(txtFileName, 1);
    file->addWidget(cmdSelectFileName);
    auto* progress = new QGridLayout(Frame1);
    progress->addWidget(Label1, 0, 0);
    progress->addWidget(lblBytes, 0, 1);
    progress->addWidget(lblRate, 1, 0);
    progress->addWidget(lblSpeed, 1, 1);
    progress->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(lblScript);
    layout->addWidget(txtEdit, 1);
    layout->addLayout(file);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(cmdSelectFileName, &QPushButton::clicked, this, &frmCapture::cmdSelectFileName_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmCapture::cmdStart_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCapture::close);
    connect(tmrCapture, &QTimer::timeout, this, &frmCapture::tmrCapture_Timer);
}

frmCapture::~frmCapture() = default;

bool frmCapture::Capturing() const { return cmdStart->text() == kStop; }

void frmCapture::cmdSelectFileName_Click()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.title = QStringLiteral("Select File to Capture Data To");
    request.filters = {{QStringLiteral("All Files"), QStringLiteral("*.*")}};
    const QString chosen = txtFileName->text();
    request.initialFolder =
        chosen.isEmpty() ? platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL) : QFileInfo(chosen).absolutePath();
    const platform::FileDialogAnswer answer = platform::GetSaveFileName(request);
    if (answer.accepted)
        txtFileName->setText(answer.fileName);
}

void frmCapture::cmdStart_Click()
{
    if (Capturing())
        StopCapture();
    else
        StartCapture();
}

void frmCapture::StartCapture()
{
    const QString fileName = txtFileName->text();
    if (!CaptureSession::ValidFileName(fileName)) {
        platform::MsgBox(
            QStringLiteral("The filename in selected is not valid. Please enter a valid name, or click the "
                           "'Select' button to select a file on disk."));
        return;
    }
    bool append = false;
    if (QFileInfo::exists(CaptureSession::TargetPath(fileName))) {
        const int answer = platform::MsgBox(
            QStringLiteral("The specified file name already exists. Do you want to append the data received to the "
                           "end of this file? Select Yes to append the data, or select No to delete the file before "
                           "starting the capture."),
            platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, QStringLiteral("Append to Existing File?"));
        if (answer == platform::vbCancel)
            return;
        append = answer == platform::vbYes;
    }
    int32_t error = 0;
    if (!m_session.Open(fileName, append, error)) {
        platform::MsgBox(QStringLiteral("Quorvel could not create the file on disk due to a system error. The capture "
                                        "process has been aborted. ") +
                         mdlError::GetErrorText(error));
        return;
    }
    cmdSelectFileName->setEnabled(false);
    cmdStart->setText(kStop);
    int32_t status = 0;
    int32_t length = 0;
    int32_t loops = 1;
    const bool silent = m_interpreter.Silent();
    m_interpreter.setSilent(true);
    const QByteArray request =
        m_interpreter.SimpleIn(txtEdit->toPlainText(), Globals()->objCurrentPrinter.get(), status, length, loops, 0);
    m_interpreter.setSilent(silent);
    // A script that failed or a request that did not go out ends the capture:
    // nothing would ever arrive, and the main window must see its data again.
    if (status != 0) {
        AbandonCapture();
        QTextCursor cursor = txtEdit->textCursor();
        cursor.setPosition(m_interpreter.LastErrorLocation());
        cursor.setPosition(m_interpreter.LastErrorLocation() + m_interpreter.LastErrorLength(),
                           QTextCursor::KeepAnchor);
        txtEdit->setTextCursor(cursor);
        bool reveal = false;
        m_interpreter.ShowErrorMessage(reveal);
        return;
    }
    if (!m_session.Send(request.left(length))) {
        AbandonCapture();
        return;
    }
    txtEdit->setEnabled(false);
    tmrCapture->start();
}

void frmCapture::tmrCapture_Timer()
{
    int32_t error = 0;
    if (!m_session.Step(error)) {
        const QString kept = m_session.KeepAfterFailure();
        ShowStopped();
        TellWriteFailed(error, kept);
        return;
    }
    lblBytes->setText(m_session.BytesText());
    lblSpeed->setText(m_session.RateText());
}

void frmCapture::StopCapture()
{
    int32_t error = 0;
    const bool kept = m_session.Stop(error);
    ShowStopped();
    if (!kept)
        TellWriteFailed(error, m_session.KeptAfterStop());
}

void frmCapture::AbandonCapture()
{
    m_session.Abandon();
    ShowStopped();
}

void frmCapture::TellWriteFailed(int32_t error, const QString& kept)
{
    const QString text = QStringLiteral("A system error occurred while Quorvel was trying to write the captured data "
                                        "to the file %1. The capture has been aborted. %2.")
                             .arg(QDir::toNativeSeparators(CaptureSession::TargetPath(txtFileName->text())),
                                  mdlError::GetErrorText(error));
    platform::MsgBox(kept.isEmpty() ? text : text + QLatin1Char(' ') + kept);
}

void frmCapture::ShowStopped()
{
    tmrCapture->stop();
    cmdStart->setText(kStart);
    cmdSelectFileName->setEnabled(true);
    txtEdit->setEnabled(true);
    lblBytes->setText(QStringLiteral("0 bytes"));
    lblSpeed->setText(QStringLiteral("0.0 kb/s"));
}

void frmCapture::StopAndClose()
{
    if (Capturing())
        StopCapture();
    close();
}

bool frmCapture::MayClose()
{
    if (!Capturing())
        return true;
    const int answer = platform::MsgBox(
        QStringLiteral("Closing this dialog will stop the current capture. All data captured so far will be saved to "
                       "disk. Click OK to proceed, or cancel to return to the capture dialog."),
        platform::MsgButtons::OKCancel, platform::MsgIcon::Question, QStringLiteral("Stop Current Capture?"));
    if (answer == platform::vbCancel)
        return false;
    StopCapture();
    return true;
}

// However the window closes, the file is closed and the hold let go.
void frmCapture::closeEvent(QCloseEvent* event)
{
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

bool frmCapture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_C && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
            EditorKeys::CopyScriptAsBytes(
                txtEdit->textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")), *this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
