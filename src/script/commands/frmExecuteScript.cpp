#include "script/commands/frmExecuteScript.h"

#include "comm/ExecuteScriptWork.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace {

// The tip of a notification-area icon holds at most this many characters.
constexpr qsizetype kTipLength = 127;

QLabel* WrappedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmExecuteScript::frmExecuteScript(clsCommuncation& connection, QWidget* mainWindow)
    : frmExecuteScript(std::make_unique<ConnectionScriptWork>(connection), mainWindow)
{
}

frmExecuteScript::frmExecuteScript(std::unique_ptr<ExecuteScriptWork> work, QWidget* mainWindow)
    : QDialog(mainWindow),
      lblDefaultMsg(WrappedLabel(
          QStringLiteral("Quorvel is executing your script. To cancel execution, click the Cancel button."))),
      lblTask(WrappedLabel(
          QStringLiteral("Please wait while your request is processed. To abort, click the cancel button."))),
      lblBuffer(new QLabel),
      lblCounter(new QLabel),
      lblNote(WrappedLabel(QString())),
      chkWaitHS(new QCheckBox(HandshakeBox::kClearToSendText)),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"))),
      m_work(std::move(work)),
      m_mainWindow(mainWindow)
{
    setWindowTitle(QStringLiteral(" Please wait..."));
    setModal(false);
    lblTask->hide();
    lblNote->hide();
    // The box shows the port's state; the user does not tick it.
    chkWaitHS->setAttribute(Qt::WA_TransparentForMouseEvents);
    chkWaitHS->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkWaitHS);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    // A dialog of fixed size: a window manager draws no resize handle under it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* widget :
         {static_cast<QWidget*>(lblDefaultMsg), static_cast<QWidget*>(lblNote), static_cast<QWidget*>(lblTask),
          static_cast<QWidget*>(lblBuffer), static_cast<QWidget*>(lblCounter)})
        layout->addWidget(widget);
    layout->addLayout(buttons);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExecuteScript::Cancel);
}

frmExecuteScript::~frmExecuteScript() = default;

void frmExecuteScript::Show()
{
    // Without a visible main window the progress window stands on its own.
    const bool owned = m_mainWindow && m_mainWindow->isVisible();
    if ((parentWidget() != nullptr) != owned)
        setParent(owned ? m_mainWindow.data() : nullptr, windowFlags());
    show();
    raise();
}

void frmExecuteScript::DoHSUpdate()
{
    m_handshake.FitTo(m_work->HandshakePort());
    ShowHandshake(m_handshake);
}

void frmExecuteScript::ShowHandshake(const HandshakeBox& box)
{
    m_handshake = box;
    chkWaitHS->setText(box.text);
    chkWaitHS->setChecked(box.ticked);
    chkWaitHS->setVisible(box.shown);
    chkWaitHS->update();
}

void frmExecuteScript::SetNote(const QString& note)
{
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());
}

void frmExecuteScript::Unload()
{
    m_unloading = true;
    FromNotificationArea();
    hide();
    m_unloading = false;
    clsMainWindowServices* main = Globals() ? Globals()->objMainWindow : nullptr;
    // A run without a visible main window (a command-line run) raises none.
    if (m_mainWindow && m_mainWindow->isVisible() && !(main && main->IsShuttingDown())) {
        m_mainWindow->setEnabled(true);
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
}

QString frmExecuteScript::BufferCaption() const { return lblBuffer->text(); }

void frmExecuteScript::SetBufferCaption(const QString& caption)
{
    lblBuffer->setText(caption);
    if (m_trayIcon)
        m_trayIcon->setToolTip(TipText());
}

void frmExecuteScript::SetCounterCaption(const QString& caption)
{
    lblCounter->setText(caption);
    if (m_trayIcon)
        m_trayIcon->setToolTip(TipText());
}

void frmExecuteScript::SetWaitHandshake(bool ticked)
{
    m_handshake.ticked = ticked;
    chkWaitHS->setChecked(ticked);
}

void frmExecuteScript::ShowWaitHandshake(bool visible)
{
    m_handshake.shown = visible;
    chkWaitHS->setVisible(visible);
}

void frmExecuteScript::Cancel() { m_work->RequestCancel(); }

void frmExecuteScript::reject() { Cancel(); }

void frmExecuteScript::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    Cancel();
    event->ignore();
}

void frmExecuteScript::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized())
        ToNotificationArea();
    else
        FromNotificationArea();
}

QString frmExecuteScript::TipText() const
{
    QString tip = QStringLiteral("Port: ") + m_work->TransmitPort();
    if (!lblBuffer->text().isEmpty())
        tip += QStringLiteral("\r\n") + lblBuffer->text();
    if (!lblCounter->text().isEmpty())
        tip += QStringLiteral("\r\n") + lblCounter->text();
    return tip.left(kTipLength);
}

// Without a notification area the window simply stays minimized.
void frmExecuteScript::ToNotificationArea()
{
    if (m_trayIcon || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(windowIcon(), this);
    m_trayIcon->setToolTip(TipText());
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            if (m_mainWindow)
                m_mainWindow->show();
            showNormal();
        }
        raise();
        activateWindow();
    });
    m_trayIcon->show();
    hide();
    if (m_mainWindow)
        m_mainWindow->hide();
}

void frmExecuteScript::FromNotificationArea()
{
    delete m_trayIcon;
    m_trayIcon = nullptr;
}
