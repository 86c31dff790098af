#include "QuickCommandBox.h"

#include "core/clsGlobalObjects.h"
#include "mainwindow/QuickCommands.h"
#include "platform/MessageBox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <memory>

namespace {

// A paste key, held Shift or not: Ctrl+Shift+V is a paste with Shift.
bool IsPaste(const QKeyEvent& key)
{
    const QList<QKeySequence> pastes = QKeySequence::keyBindings(QKeySequence::Paste);
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    const auto bound = [&](Qt::KeyboardModifiers modifiers) {
        return pastes.contains(QKeySequence(QKeyCombination(modifiers, Qt::Key(key.key()))));
    };
    return bound(held) || bound(held & ~Qt::ShiftModifier);
}

// Text, not files: files dropped on the box go on to the window, which opens them.
bool Takes(const QMimeData* data) { return data && data->hasText() && !data->hasUrls(); }

} // namespace

QuickCommandBox::QuickCommandBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The history decides the order, not the box.
    setInsertPolicy(QComboBox::NoInsert);
    // A command goes as typed: completing it from the history would send
    // another one, in the history's case.
    setCompleter(nullptr);
    // Drops and the context menu come to the box, which writes their text in the notation.
    lineEdit()->setAcceptDrops(false);
    setAcceptDrops(true);
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit()->setMaxLength(QuickCommands::kMaxCommandLength);
}

bool QuickCommandBox::event(QEvent* event)
{
    // A paste key is the box's own, not a shortcut of the window's Edit menu.
    if (event->type() == QEvent::ShortcutOverride && IsPaste(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QComboBox::event(event);
}

void QuickCommandBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit CommandEntered();
        return;
    }
    if (IsPaste(*event)) {
        Paste(event->modifiers());
        return;
    }
    QComboBox::keyPressEvent(event);
}

void QuickCommandBox::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(lineEdit()->createStandardContextMenu());
    // The line edit's own menu, whose Paste (known by the caption the line
    // edit gives it) pastes as the paste keys do.
    for (QAction* item : menu->actions())
        if (item->text().startsWith(QLineEdit::tr("&Paste"))) {
            disconnect(item, nullptr, lineEdit(), nullptr);
            connect(item, &QAction::triggered, this, [this] { Paste(QGuiApplication::keyboardModifiers()); });
        }
    menu->exec(event->globalPos());
}

void QuickCommandBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (Takes(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QuickCommandBox::dropEvent(QDropEvent* event)
{
    if (!Takes(event->mimeData())) {
        event->ignore();
        return;
    }
    Insert(event->mimeData()->text(), event->modifiers());
    event->acceptProposedAction();
}

void QuickCommandBox::Paste(Qt::KeyboardModifiers keys) { Insert(QGuiApplication::clipboard()->text(), keys); }

void QuickCommandBox::Insert(const QString& text, Qt::KeyboardModifiers keys)
{
    const int32_t format = keys.testFlag(Qt::ShiftModifier) ? Globals()->ASCIIFormatID() : QuickCommands::kPasteFormat;
    const QString converted = QuickCommands::Converted(text, format);
    // Cut off, a command could end inside a bracketed command: it is refused whole.
    const qsizetype kept = lineEdit()->text().size() - lineEdit()->selectedText().size();
    if (converted.size() > lineEdit()->maxLength() - kept) {
        platform::MsgBox(QStringLiteral("The quick command box takes commands of up to %L1 characters; the text "
                                        "was not inserted.")
                             .arg(lineEdit()->maxLength()),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    lineEdit()->insert(converted);
}
