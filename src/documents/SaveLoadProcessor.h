#pragma once
// The state and the steps that every format processor shares: the five
// fields, adding a registration, writing a document's bytes and importing a
// file's bytes as script text. Operations a processor does not support do
// nothing and answer Done.

#include "documents/clsISaveLoad.h"

#include <QByteArray>

#include <functional>

class SaveLoadProcessor : public clsISaveLoad {
public:
    QString ResultMessage() const override { return m_resultMessage; }
    void SetMyManager(clsSaveLoadManager* manager) override { m_manager = manager; }
    int32_t LastError() const override { return m_lastError; }
    QString LastErrorDesc() const override { return m_lastErrorDesc; }
    SaveLoadRegistration Format() const override { return m_format; }
    void SetFormat(SaveLoadRegistration registration) override { m_format = std::move(registration); }

    // An export registration names the file the window is exported to.
    [[nodiscard]] int32_t GrantNameAndSaveObject(const QString& strFileName, SaveLoadForm& frmEditForm,
                                                 const SaveLoadRegistration& objRegObj) override;
    // A workspace registration names the main window's workspace file.
    [[nodiscard]] int32_t GrantNameAndSaveObject(const QString& strFileName, WorkspaceArea& frmMainForm,
                                                 const SaveLoadRegistration& objRegObj) override;
    [[nodiscard]] int32_t SaveFile(SaveLoadForm&) override { return SaveLoadDone; }
    // Scripts are kept in code page 1252 unless a format says otherwise.
    bool KeepsEveryCharacter() const override { return false; }
    [[nodiscard]] int32_t OpenFile(SaveLoadForm&) override { return SaveLoadDone; }
    bool ValidateSaveability(SaveLoadForm&, QString&) override { return true; }
    [[nodiscard]] int32_t ImportFile(SaveLoadForm&) override { return SaveLoadDone; }
    [[nodiscard]] int32_t ExportFile(SaveLoadForm&) override { return SaveLoadDone; }
    [[nodiscard]] int32_t OpenWorkspace(WorkspaceArea&, SaveLoadWindows&) override { return SaveLoadDone; }
    [[nodiscard]] int32_t SaveWorkspace(WorkspaceArea&, SaveLoadWindows&) override { return SaveLoadDone; }

    // A count as the user's locale groups its digits.
    static QString GroupedNumber(qint64 value);

protected:
    void AddRegistration(clsSaveLoadCollection& collection, int32_t bit, const QString& description,
                         const QString& filter, const QString& formatId);
    void SetError(int32_t number, const QString& description);
    // Binds a chosen name and save registration to the window.
    static int32_t GrantSaveName(const QString& strFileName, SaveLoadForm& form,
                                 const SaveLoadRegistration& registration);
    // As GrantSaveName; an accessory's script saved under another name is
    // first split from the accessory, which stays with the old file.
    static int32_t GrantSaveNameSplittingBound(const QString& strFileName, SaveLoadForm& form,
                                               const SaveLoadRegistration& registration);
    // Writes the bytes to the window's Filename in one step and marks it saved.
    int32_t SaveBytes(SaveLoadForm& form, const QByteArray& bytes);
    // Writes the bytes to the file in one step and reports the save as
    // "<what> " + the file name and the count written.
    int32_t WriteReported(const QString& fileName, const QByteArray& bytes, const QString& what);
    // Reads the file named by the window's ExportName and replaces the
    // window's text with what convert makes of its bytes. An empty or
    // unreadable file fails and leaves the window as it was.
    int32_t ImportWith(SaveLoadForm& form, const std::function<QString(const QByteArray&)>& convert);

    clsSaveLoadManager* m_manager = nullptr;
    QString m_resultMessage;

private:
    int32_t m_lastError = 0;
    QString m_lastErrorDesc;
    SaveLoadRegistration m_format;
};
