#include "MessageBoxDialog.h"

#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {
struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonAnswer> ButtonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return {{QMessageBox::Ok, vbOK}};
    case MsgButtons::OKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case MsgButtons::YesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case MsgButtons::RetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    case MsgButtons::YesNoCancelToAll:
        return {{QMessageBox::Yes, vbYes},
                {QMessageBox::No, vbNo},
                {QMessageBox::YesToAll, vbYesToAll},
                {QMessageBox::NoToAll, vbNoToAll},
                {QMessageBox::Cancel, vbCancel}};
    case MsgButtons::ScriptError: return {{QMessageBox::Ok, vbOK}};
    }
    return {{QMessageBox::Ok, vbOK}};
}

QMessageBox::Icon IconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

int ShowMessageBox(const MessageRequest& request)
{
    const QList<ButtonAnswer> buttons = ButtonsOf(request.buttons);
    QMessageBox box(IconOf(request.icon), request.title, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const ButtonAnswer& b : buttons)
        box.addButton(b.button);
    box.setDefaultButton(buttons.first().button);
    box.setEscapeButton(buttons.last().button);
    const auto clicked = QMessageBox::StandardButton(box.exec());
    for (const ButtonAnswer& b : buttons)
        if (b.button == clicked)
            return b.answer;
    return buttons.last().answer;
}
} // namespace

void InstallMessageBoxDialogs() { SetMessageBoxHandler(ShowMessageBox); }

} // namespace platform
