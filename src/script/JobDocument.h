#pragma once
// A document opened only to run its script, as a command-line run does: no
// window, the script kept as the bytes the interpreter reads, its line breaks
// made CR LF as an editor window makes them.

#include "documents/SaveLoadForm.h"
#include "documents/clsQuorvelCollection.h"
#include "editor/EditScriptForm.h"

#include <QByteArray>
#include <QString>

#include <memory>

class JobDocument final : public SaveLoadForm {
public:
    JobDocument();
    ~JobDocument() override;
    JobDocument(const JobDocument&) = delete;
    JobDocument& operator=(const JobDocument&) = delete;

    // The document as a script run reads it.
    EditScriptForm& ScriptForm() { return *m_scriptForm; }

    // The script's code-page bytes; shared, never copied.
    const QByteArray& ScriptBytes() const { return m_script; }

    QString txtLoop() const override { return m_loopText; }
    void SetTxtLoop(const QString& text) override { m_loopText = text; }
    int16_t chkLoop() const override { return m_loopBox; }
    // Raises RaisedError 380 "Invalid property value" outside 0 to 2, as the check box does.
    void SetChkLoop(int16_t value) override;
    QString txtEdit() const override;
    void SetTxtEdit(const QString& text) override;
    void SetScriptBytes(QByteArray bytes) override;
    QString DisplayName() const override { return m_displayName; }
    void SetDisplayName(const QString& name) override { m_displayName = name; }
    QString Filename() const override { return m_fileName; }
    void SetFilename(const QString& name) override { m_fileName = name; }
    QString strInterOpID() const override { return m_interOpId; }
    void SetStrInterOpID(const QString& id) override { m_interOpId = id; }
    std::shared_ptr<clsStoredFilesByt> StoredFilesByt() const override { return m_files; }
    void SetChanged(bool changed) override { m_changed = changed; }
    void SetCaption(const QString&) override {}

    QString ExportName() const override { return m_exportName; }
    void SetExportName(const QString& name) override { m_exportName = name; }
    bool Changed() const override { return m_changed; }
    bool ForceSaveAs() const override { return false; }
    void SetForceSaveAs(bool) override {}
    SaveLoadRegistration objSaveFormat() const override { return m_saveFormat; }
    void SetObjSaveFormat(SaveLoadRegistration registration) override { m_saveFormat = std::move(registration); }
    SaveLoadRegistration objImportFormat() const override { return m_importFormat; }
    void SetObjImportFormat(SaveLoadRegistration registration) override { m_importFormat = std::move(registration); }
    SaveLoadRegistration objExportFormat() const override { return m_exportFormat; }
    void SetObjExportFormat(SaveLoadRegistration registration) override { m_exportFormat = std::move(registration); }
    clsQuorvelCollection& objCollection() override { return m_collection; }
    [[nodiscard]] int32_t
    EasyAddResourceBySingleStoredFile(const std::shared_ptr<clsSingleStoredFileByt>& objSingleStoredFile,
                                      bool bolDuplicateOkay) override;
    bool IsREOObject() const override { return false; }
    QString AccessoryVerb(int32_t) const override { return {}; }
    [[nodiscard]] bool SplitFromAccessory() override { return true; }
    void FileSaved() override { m_changed = false; }
    void ResetUndo() override {}
    void UpdateTitlebar() override {}
    void SetFocus() override {}
    void SetSelection(int32_t, int32_t) override {}

private:
    class RunForm;

    QByteArray m_script;
    QString m_loopText = QStringLiteral("1");
    int16_t m_loopBox = 0;
    QString m_displayName;
    QString m_fileName;
    QString m_exportName;
    QString m_interOpId;
    bool m_changed = false;
    std::shared_ptr<clsStoredFilesByt> m_files;
    SaveLoadRegistration m_saveFormat;
    SaveLoadRegistration m_importFormat;
    SaveLoadRegistration m_exportFormat;
    clsQuorvelCollection m_collection;
    std::unique_ptr<EditScriptForm> m_scriptForm;
};
