#include "editor/EditWindowForms.h"

#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "core/RaisedError.h"
#include "documents/DocumentResources.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/frmEdit.h"

#include <QPlainTextEdit>

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kInvalidPropertyValue = 380;
// The stored values of the check box: unticked 0, ticked 1, greyed 2.
constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};

} // namespace

bool EditWindowScriptForm::chkLoop() const { return m_form.chkLoop->checkState() == Qt::Checked; }

QString EditWindowScriptForm::txtLoop() const { return m_form.txtLoop->text(); }

int32_t EditWindowScriptForm::SelStart() const { return m_form.SelStart(); }

QString EditWindowScriptForm::SelText() const { return m_form.SelText(); }

QString EditWindowScriptForm::Text() const { return m_form.Text(); }

bool EditWindowScriptForm::RunSilent() const { return m_form.RunSilent(); }

std::shared_ptr<clsStoredFilesByt> EditWindowScriptForm::StoredFiles() const { return m_form.StoredFilesByt; }

clsPragmaData* EditWindowScriptForm::PragmaObject() const { return &m_form.PragmaObject(); }

QString EditWindowCollectionForm::txtLoop() const { return m_form.txtLoop->text(); }

void EditWindowCollectionForm::SetTxtLoop(const QString& text) { m_form.txtLoop->setText(text); }

int16_t EditWindowCollectionForm::chkLoop() const
{
    const Qt::CheckState state = m_form.chkLoop->checkState();
    return int16_t(std::ranges::find(kStates, state) - std::begin(kStates));
}

void EditWindowCollectionForm::SetChkLoop(int16_t value)
{
    if (value < 0 || value > 2)
        throw RaisedError(kInvalidPropertyValue, QStringLiteral("frmEdit:chkLoop"),
                          QStringLiteral("Invalid property value"));
    m_form.chkLoop->setCheckState(kStates[value]);
}

QString EditWindowCollectionForm::txtEdit() const { return m_form.Text(); }

void EditWindowCollectionForm::SetTxtEdit(const QString& text) { m_form.SetText(text); }

QString EditWindowCollectionForm::DisplayName() const { return m_form.DisplayName(); }

void EditWindowCollectionForm::SetDisplayName(const QString& name) { m_form.SetDisplayName(name); }

QString EditWindowCollectionForm::Filename() const { return m_form.Filename(); }

void EditWindowCollectionForm::SetFilename(const QString& name) { m_form.SetFilename(name); }

QString EditWindowCollectionForm::strInterOpID() const { return m_form.strInterOpID(); }

void EditWindowCollectionForm::SetStrInterOpID(const QString& id) { m_form.SetStrInterOpID(id); }

std::shared_ptr<clsStoredFilesByt> EditWindowCollectionForm::StoredFilesByt() const { return m_form.StoredFilesByt; }

void EditWindowCollectionForm::SetChanged(bool changed) { m_form.SetChanged(changed); }

void EditWindowCollectionForm::SetCaption(const QString& caption) { m_form.setWindowTitle(caption); }

QString EditWindowCollectionForm::ExportName() const { return m_form.ExportName(); }

void EditWindowCollectionForm::SetExportName(const QString& name) { m_form.SetExportName(name); }

bool EditWindowCollectionForm::Changed() const { return m_form.Changed(); }

bool EditWindowCollectionForm::ForceSaveAs() const { return m_form.ForceSaveAs(); }

void EditWindowCollectionForm::SetForceSaveAs(bool value) { m_form.SetForceSaveAs(value); }

SaveLoadRegistration EditWindowCollectionForm::objSaveFormat() const { return m_form.objSaveFormat; }

void EditWindowCollectionForm::SetObjSaveFormat(SaveLoadRegistration registration)
{
    m_form.objSaveFormat = std::move(registration);
}

SaveLoadRegistration EditWindowCollectionForm::objImportFormat() const { return m_form.objImportFormat; }

void EditWindowCollectionForm::SetObjImportFormat(SaveLoadRegistration registration)
{
    m_form.objImportFormat = std::move(registration);
}

SaveLoadRegistration EditWindowCollectionForm::objExportFormat() const { return m_form.objExportFormat; }

void EditWindowCollectionForm::SetObjExportFormat(SaveLoadRegistration registration)
{
    m_form.objExportFormat = std::move(registration);
}

clsQuorvelCollection& EditWindowCollectionForm::objCollection() { return *m_form.objCollection; }

int32_t EditWindowCollectionForm::EasyAddResourceBySingleStoredFile(
    const std::shared_ptr<clsSingleStoredFileByt>& objSingleStoredFile, bool bolDuplicateOkay)
{
    // The readers and converters that call this mark the document changed themselves, where it is.
    QString personalKey;
    return DocumentResources(*m_form.StoredFilesByt, [] {})
        .EasyAddResourceBySingleStoredFile(objSingleStoredFile, bolDuplicateOkay, personalKey);
}

bool EditWindowCollectionForm::IsREOObject() const { return m_form.IsREOObject(); }

QString EditWindowCollectionForm::AccessoryVerb(int32_t index) const
{
    return m_form.IsREOObject() ? m_form.REO_Object()->GetVerb(index) : QString();
}

bool EditWindowCollectionForm::SplitFromAccessory()
{
    const std::shared_ptr<clsREOObject> accessory = m_form.REO_Object();
    return !accessory || accessory->Manager()->SplitOff(m_form);
}

void EditWindowCollectionForm::FileSaved() { m_form.FileSaved(); }

void EditWindowCollectionForm::ResetUndo() { m_form.ResetUndo(); }

void EditWindowCollectionForm::UpdateTitlebar() { m_form.UpdateTitlebar(); }

void EditWindowCollectionForm::SetFocus() { m_form.txtEdit->setFocus(); }

void EditWindowCollectionForm::SetSelection(int32_t start, int32_t length) { m_form.SetSelection(start, length); }
