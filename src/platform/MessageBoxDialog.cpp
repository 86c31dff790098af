#include "MessageBoxDialog.h"

#include "DisplayEnvironment.h"
#include "Help.h"
#include "MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QWindow>

#include <algorithm>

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

// The first of the window's owners, following parents and transient parents.
QWindow* Topmost(QWindow* window)
{
    while (QWindow* owner = window->parent(QWindow::IncludeTransients))
        window = owner;
    return window;
}

// Room for the title bar's icon and its buttons, in title-bar heights.
constexpr int kTitleBarControls = 5;
// The most lines a box's list shows at once; the others are scrolled to.
constexpr int kListedLines = 10;

// The items in a list between the message and the buttons, under the
// message, of no more than kListedLines lines' height: the box fits the
// screen however many there are.
void AddList(QMessageBox& box, const QStringList& items)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!grid || !buttons || !message)
        return;
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(grid->indexOf(message), &row, &column, &rows, &columns);
    const int messageColumn = column;
    grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rows, &columns);
    grid->removeWidget(buttons);

    auto* list = new QPlainTextEdit(&box);
    list->setObjectName(QStringLiteral("items"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(items.join(QLatin1Char('\n')));
    // As wide as the longest item, up to a part of the screen that leaves the box within it.
    int widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(item));
    const int chrome = 2 * int(list->document()->documentMargin()) + 2 * list->frameWidth() +
                       box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(std::min(widest + chrome, box.screen()->availableGeometry().width() * 2 / 5));
    const auto lines = int(std::min<qsizetype>(items.size(), kListedLines));
    list->setFixedHeight(lines * list->fontMetrics().lineSpacing() + chrome);
    grid->addWidget(list, row, messageColumn, 1, grid->columnCount() - messageColumn);
    grid->addWidget(buttons, row + 1, column, rows, columns);
}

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
    if (!request.items.isEmpty())
        AddList(box, request.items);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid)
        grid->addItem(new QSpacerItem(TitleWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    MakeModalToItsOwner(box);
    const auto clicked = QMessageBox::StandardButton(box.exec());
    for (const ButtonAnswer& b : buttons)
        if (b.button == clicked)
            return b.answer;
    return buttons.last().answer;
}
} // namespace

// A window the box blocks can still be handed the keyboard: when a job's
// progress window maps just as the box shows, the window manager gives it the
// keyboard, and the toolkit, passing it on to the modal window, names the
// box's owner rather than the box (for a box modal to its owner only). The
// owner takes no keys while the box blocks it, so every key would be lost:
// the box asks for the keyboard back, as the toolkit does for a box modal to
// the whole program.
void MakeModalToItsOwner(QDialog& box)
{
    if (!box.parentWidget())
        return;
    box.setWindowModality(Qt::WindowModal);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &box, [&box](QWindow* focused) {
        QWindow* own = box.windowHandle();
        if (focused && own && focused != own && QApplication::activeModalWidget() == &box &&
            !own->isAncestorOf(focused, QWindow::IncludeTransients) && Topmost(focused) == Topmost(own))
            box.activateWindow();
    });
}

int TitleWidth(const QWidget& box)
{
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    return metrics.horizontalAdvance(box.windowTitle()) +
           kTitleBarControls * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
}

void InstallMessageBoxDialogs() { SetMessageBoxHandler(ShowMessageBox); }

bool HasDisplay() { return !DrawsNowhere(QGuiApplication::platformName()); }

} // namespace platform
