#pragma once
// The editor window as a script run reads it, as the collection document
// reads and fills it, and as the file operations drive it.

#include "documents/SaveLoadForm.h"
#include "editor/EditScriptForm.h"

class frmEdit;

class EditWindowScriptForm final : public EditScriptForm {
public:
    explicit EditWindowScriptForm(frmEdit& form) : m_form(form) {}

    bool chkLoop() const override;
    QString txtLoop() const override;
    int32_t SelStart() const override;
    QString SelText() const override;
    QString Text() const override;
    bool RunSilent() const override;
    std::shared_ptr<clsStoredFilesByt> StoredFiles() const override;
    clsPragmaData* PragmaObject() const override;

private:
    frmEdit& m_form;
};

class EditWindowCollectionForm final : public SaveLoadForm {
public:
    explicit EditWindowCollectionForm(frmEdit& form) : m_form(form) {}

    QString txtLoop() const override;
    void SetTxtLoop(const QString& text) override;
    int16_t chkLoop() const override;
    void SetChkLoop(int16_t value) override;
    QString txtEdit() const override;
    void SetTxtEdit(const QString& text) override;
    QString DisplayName() const override;
    void SetDisplayName(const QString& name) override;
    QString Filename() const override;
    void SetFilename(const QString& name) override;
    QString strInterOpID() const override;
    void SetStrInterOpID(const QString& id) override;
    std::shared_ptr<clsStoredFilesByt> StoredFilesByt() const override;
    void SetChanged(bool changed) override;
    void SetCaption(const QString& caption) override;
    QString ExportName() const override;
    void SetExportName(const QString& name) override;
    bool Changed() const override;
    bool ForceSaveAs() const override;
    void SetForceSaveAs(bool value) override;
    SaveLoadRegistration objSaveFormat() const override;
    void SetObjSaveFormat(SaveLoadRegistration registration) override;
    SaveLoadRegistration objImportFormat() const override;
    void SetObjImportFormat(SaveLoadRegistration registration) override;
    SaveLoadRegistration objExportFormat() const override;
    void SetObjExportFormat(SaveLoadRegistration registration) override;
    clsQuorvelCollection& objCollection() override;
    [[nodiscard]] int32_t
    EasyAddResourceBySingleStoredFile(const std::shared_ptr<clsSingleStoredFileByt>& objSingleStoredFile,
                                      bool bolDuplicateOkay) override;
    bool IsREOObject() const override;
    QString AccessoryVerb(int32_t index) const override;
    [[nodiscard]] bool SplitFromAccessory() override;
    void FileSaved() override;
    void ResetUndo() override;
    void UpdateTitlebar() override;
    void SetFocus() override;
    void SetSelection(int32_t start, int32_t length) override;

private:
    frmEdit& m_form;
};
