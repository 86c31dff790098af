#include "editor/frmEditForms.h"

#include "core/clsRuntimeError.h"
#include "editor/frmEdit.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kInvalidPropertyValue = 380;
// The stored values of the check box: unticked 0, ticked 1, greyed 2.
constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};

} // namespace

bool frmEditScriptForm::chkLoop() const { return m_form.chkLoop->checkState() == Qt::Checked; }

QString frmEditScriptForm::txtLoop() const { return m_form.txtLoop->text(); }

int32_t frmEditScriptForm::SelStart() const { return m_form.SelStart(); }

QString frmEditScriptForm::SelText() const { return m_form.SelText(); }

QString frmEditScriptForm::Text() const { return m_form.Text(); }

bool frmEditScriptForm::RunSilent() const { return m_form.RunSilent(); }

std::shared_ptr<clsStoredFilesByt> frmEditScriptForm::StoredFiles() const { return m_form.StoredFilesByt; }

QString frmEditCollectionForm::txtLoop() const { return m_form.txtLoop->text(); }

void frmEditCollectionForm::SetTxtLoop(const QString& text) { m_form.txtLoop->setText(text); }

int16_t frmEditCollectionForm::chkLoop() const
{
    const Qt::CheckState state = m_form.chkLoop->checkState();
    return int16_t(std::ranges::find(kStates, state) - std::begin(kStates));
}

void frmEditCollectionForm::SetChkLoop(int16_t value)
{
    if (value < 0 || value > 2)
        throw clsRuntimeError(kInvalidPropertyValue, QStringLiteral("frmEdit:chkLoop"),
                              QStringLiteral("Invalid property value"));
    m_form.chkLoop->setCheckState(kStates[value]);
}

QString frmEditCollectionForm::txtEdit() const { return m_form.Text(); }

void frmEditCollectionForm::SetTxtEdit(const QString& text) { m_form.SetText(text); }

QString frmEditCollectionForm::DisplayName() const { return m_form.DisplayName(); }

void frmEditCollectionForm::SetDisplayName(const QString& name) { m_form.SetDisplayName(name); }

QString frmEditCollectionForm::Filename() const { return m_form.Filename(); }

void frmEditCollectionForm::SetFilename(const QString& name) { m_form.SetFilename(name); }

QString frmEditCollectionForm::strInterOpID() const { return m_form.strInterOpID(); }

void frmEditCollectionForm::SetStrInterOpID(const QString& id) { m_form.SetStrInterOpID(id); }

std::shared_ptr<clsStoredFilesByt> frmEditCollectionForm::StoredFilesByt() const { return m_form.StoredFilesByt; }

void frmEditCollectionForm::SetChanged(bool changed) { m_form.SetChanged(changed); }

void frmEditCollectionForm::SetCaption(const QString& caption) { m_form.setWindowTitle(caption); }
