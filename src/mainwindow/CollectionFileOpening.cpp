#include "CollectionFileOpening.h"

#include "core/FileFunctions.h"
#include "documents/clsQuorvelCollection.h"
#include "editor/frmEdit.h"
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"

#include <memory>

namespace {

// Fills the window from the file; false with the reason when it is not read.
bool LoadInto(frmEdit& editor, const QString& strFileName, QString& errorText)
{
    QString description;
    int32_t code = 0;
    switch (editor.objCollection->LoadCollectionFile(strFileName, true, description, code)) {
    case clsQuorvelCollection::Loaded:
        editor.SetFilename(strFileName);
        editor.SetChanged(false);
        return true;
    case clsQuorvelCollection::FileMissing:
        errorText = QStringLiteral("File not found");
        return false;
    case clsQuorvelCollection::NotACollection:
        errorText = QStringLiteral(" No file file reader in this application knew how to decode this file");
        return false;
    case clsQuorvelCollection::ChecksumMismatch:
        // A damaged script is never run or edited as though it were whole.
        errorText = QStringLiteral("The file is damaged: its checksum does not match its contents");
        return false;
    default:
        errorText = description;
        return false;
    }
}

} // namespace

frmEdit* CollectionFileOpening::OpenDirectToForm(const QString& strFileName, QString& errorText)
{
    auto editor = std::make_unique<frmEdit>();
    return LoadInto(*editor, strFileName, errorText) ? editor.release() : nullptr;
}

bool CollectionFileOpening::OpenByFilename(const QString& strFileName)
{
    frmEdit* editor = m_main.CreateNewEditForm();
    if (!editor)
        return false;
    QString errorText;
    if (LoadInto(*editor, strFileName, errorText)) {
        editor->ResetUndo();
        editor->UpdateTitlebar();
        return true;
    }
    editor->Unload();
    platform::MsgBox(QStringLiteral("The file ") + mdlFileFunctions::RemovePath(strFileName) +
                     QStringLiteral(" could not be opened because an error occurred. The error was: ") + errorText +
                     QStringLiteral(". The open operation has been aborted."));
    return false;
}
