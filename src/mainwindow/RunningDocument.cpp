#include "mainwindow/RunningDocument.h"

#include "editor/frmEdit.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

RunningDocument::RunningDocument(frmEdit& editor, std::function<bool(const frmEdit&)> askToStop)
    : m_editor(&editor),
      m_askToStop(std::move(askToStop))
{
    // The frame of a shown document asks the document itself before it closes.
    editor.installEventFilter(this);
}

RunningDocument::~RunningDocument()
{
    if (!m_editor)
        return;
    m_editor->removeEventFilter(this);
    if (!m_closeAsked)
        return;
    QWidget* frame = qobject_cast<QMdiSubWindow*>(m_editor->parentWidget());
    QMetaObject::invokeMethod(frame ? frame : static_cast<QWidget*>(m_editor.data()), &QWidget::close,
                              Qt::QueuedConnection);
}

bool RunningDocument::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // No keeps the run and its document; Yes closes the window after the run,
    // and a close asked again while the run unwinds has its answer already.
    event->ignore();
    if (!m_closeAsked && m_editor)
        m_closeAsked = m_askToStop(*m_editor);
    return true;
}
