#include "script/commands/mdlCnslGme.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ConsoleWindow::ConsoleWindow(QWidget* parent)
    : QDialog(parent),
      m_screen(new QPlainTextEdit(this)),
      m_input(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Quorvel"));
    setStyleSheet(QStringLiteral("background: black; color: lightgray;"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_screen->setFont(fixed);
    m_screen->setReadOnly(true);
    m_screen->setFrameShape(QFrame::NoFrame);
    m_screen->setFocusPolicy(Qt::NoFocus);
    m_input->setFont(fixed);
    m_input->setFrame(false);
    // The line end is part of an input's room.
    m_input->setMaxLength(MaxInput - 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_screen);
    layout->addWidget(m_input);
    connect(m_input, &QLineEdit::returnPressed, this, &QDialog::accept);
}

void ConsoleWindow::Write(const QString& text)
{
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    m_screen->moveCursor(QTextCursor::End);
    m_screen->insertPlainText(shown);
}

QString ConsoleWindow::ReadLine()
{
    m_input->clear();
    m_input->setFocus();
    exec();
    return m_input->text();
}

namespace mdlCnslGme {

void RunConsole(QWidget* parent)
{
    ConsoleWindow console(parent);
    console.setWindowState(Qt::WindowFullScreen);
    console.Write(QStringLiteral("This feature is not yet available, please check back in a later build.\r\n"
                                 "Press any key to continue.\r\n"));
    console.ReadLine();
}

} // namespace mdlCnslGme
