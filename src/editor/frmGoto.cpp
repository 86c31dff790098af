#include "editor/frmGoto.h"

#include "core/GeneralUtilities.h"
#include "editor/frmEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

frmGoto::frmGoto(std::function<frmEdit*()> activeEditor, QWidget* owner)
    : QWidget(owner, Qt::Tool),
      txtGo(new QLineEdit),
      cmdGo(new QPushButton(QString(QChar(0x2192)))),
      m_activeEditor(std::move(activeEditor))
{
    setWindowTitle(QStringLiteral("Goto"));
    txtGo->setObjectName(QStringLiteral("txtGo"));
    cmdGo->setObjectName(QStringLiteral("cmdGo"));
    auto* label = new QLabel(QStringLiteral("Character &position:"));
    label->setBuddy(txtGo);
    txtGo->setToolTip(QStringLiteral("The character to go to, counted from 0 at the start of the text"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtGo);
    layout->addWidget(cmdGo);
    connect(cmdGo, &QPushButton::clicked, this, &frmGoto::cmdGo_Click);
    connect(txtGo, &QLineEdit::returnPressed, this, &frmGoto::cmdGo_Click);
}

bool frmGoto::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (const frmEdit* editor = m_activeEditor()) {
            txtGo->setText(QString::number(editor->SelStart()));
            txtGo->selectAll();
        }
    }
    return QWidget::event(event);
}

void frmGoto::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmGoto::cmdGo_Click()
{
    frmEdit* editor = m_activeEditor();
    if (!editor)
        return;
    // The number the text starts with; a position before the text is its start,
    // one past its end is its end.
    const double position = std::nearbyint(mdlGeneral::LeadingNumber(txtGo->text()));
    const double last = std::numeric_limits<int32_t>::max();
    editor->SetSelection(int32_t(std::clamp(position, 0.0, last)), 1);
    editor->txtEdit->setFocus();
}
