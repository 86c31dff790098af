#include "editor/clsFindReplace.h"

#include "editor/frmFind.h"

#include <QLineEdit>

namespace {

// An empty text leaves the buffer as its previous use left it.
void Keep(QString& buffer, const QString& text)
{
    if (!text.isEmpty())
        buffer = text.left(clsFindReplace::MaxTextLength);
}

} // namespace

clsFindReplace::clsFindReplace(QObject* parent) : QObject(parent) {}

clsFindReplace::~clsFindReplace() { CloseDialog(); }

bool clsFindReplace::VBFindText(QWidget* hWndOwner, const QString& sFindWhat, int32_t eFlags)
{
    return Open(false, hWndOwner, sFindWhat, QString(), eFlags);
}

bool clsFindReplace::VBReplaceText(QWidget* hWndOwner, const QString& sReplaceWhat, const QString& sReplaceWith,
                                   int32_t eFlags)
{
    return Open(true, hWndOwner, sReplaceWhat, sReplaceWith, eFlags);
}

bool clsFindReplace::Open(bool replace, QWidget* owner, const QString& findWhat, const QString& replaceWith,
                          int32_t flags)
{
    CloseDialog();
    Keep(m_findBuffer, findWhat);
    Keep(m_replaceBuffer, replaceWith);
    auto* dialog = new frmFind(replace, flags, owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->txtFind->setMaxLength(MaxTextLength);
    if (dialog->txtReplace)
        dialog->txtReplace->setMaxLength(MaxTextLength);
    dialog->SetTexts(m_findBuffer, m_replaceBuffer);
    connect(dialog, &frmFind::Requested, this, &clsFindReplace::Request);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_dialog == dialog)
            m_dialog = nullptr;
    });
    m_dialog = dialog;
    dialog->show();
    dialog->activateWindow();
    return true;
}

void clsFindReplace::Request(int32_t request)
{
    frmFind* dialog = m_dialog;
    if (!dialog)
        return;
    m_findBuffer = dialog->FindWhat();
    m_replaceBuffer = dialog->ReplaceWith();
    const int32_t flags = dialog->Flags();
    if (request == frmFind::FR_FINDNEXT)
        emit FindNext(m_findBuffer, flags);
    else if (request == frmFind::FR_REPLACE)
        emit Replace(m_findBuffer, m_replaceBuffer, flags);
    else
        emit ReplaceAll(m_findBuffer, m_replaceBuffer, flags);
    // The handler may have closed the dialog.
    if (m_dialog)
        m_dialog->activateWindow();
}

void clsFindReplace::CloseDialog()
{
    if (m_dialog)
        m_dialog->close();
}
