#include "MessageBoxDialog.h"

#include "Help.h"
#include "MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

namespace platform {
namespace {
struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonAnswer> ButtonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
        return {{QMessageBox::Ok, vbOK}};
    case MsgButtons::OKCancel:
        return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    case MsgButtons::YesNoCancelToAll:
        return {{QMessageBox::Yes, vbYes},
                {QMessageBox::No, vbNo},
                {QMessageBox::YesToAll, vbYesToAll},
                {QMessageBox::NoToAll, vbNoToAll},
                {QMessageBox::Cancel, vbCancel}};
    case MsgButtons::ScriptError:
        return {{QMessageBox::Ok, vbOK}};
    }
    return {{QMessageBox::Ok, vbOK}};
}

QMessageBox::Icon IconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Room for the title bar's icon and its buttons, in title-bar heights.
constexpr int kTitleBarControls = 5;

int ShowMessageBox(const MessageRequest& request)
{
    const QList<ButtonAnswer> buttons = ButtonsOf(request.buttons);
    QMessageBox box(IconOf(request.icon), request.title, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setInformativeText(request.detail);
    for (const ButtonAnswer& b : buttons)
        box.addButton(b.button);
    box.setDefaultButton(buttons.value(request.defaultButton, buttons.first()).button);
    box.setEscapeButton(buttons.last().button);
    if (request.helpContext != kNoHelp) {
        // The box would close on Help and open again over the help it had
        // just shown: Help shows its topic and leaves the question open.
        QPushButton* help = box.addButton(QMessageBox::Help);
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(help, &QAbstractButton::clicked, &box,
                         [context = request.helpContext] { ShowHelpTopic(context); });
        QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), &box), &QShortcut::activated, help,
                         &QAbstractButton::click);
    }
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid)
        grid->addItem(new QSpacerItem(TitleWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    // Modal to its owner only: the help its Help button opens stays usable.
    if (box.parentWidget())
        box.setWindowModality(Qt::WindowModal);
    // Shown by work rather than by the user's last key or click, the box
    // would leave the keyboard with the window under it: it asks for it as a
    // new window does, once it shows.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    const auto clicked = QMessageBox::StandardButton(box.exec());
    for (const ButtonAnswer& b : buttons)
        if (b.button == clicked)
            return b.answer;
    return buttons.last().answer;
}
} // namespace

int TitleWidth(const QWidget& box)
{
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    return metrics.horizontalAdvance(box.windowTitle()) +
           kTitleBarControls * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
}

void InstallMessageBoxDialogs() { SetMessageBoxHandler(ShowMessageBox); }

bool HasDisplay()
{
    const QString platformName = QGuiApplication::platformName();
    return platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
}

} // namespace platform
