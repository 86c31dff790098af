#pragma once
// What the format processors and the save/load flows read and write of an
// editor window, beyond what the collection document fills.

#include "documents/EditCollectionForm.h"
#include "documents/SaveLoadTypes.h"

class clsQuorvelCollection;
class clsSingleStoredFileByt;

class SaveLoadForm : public EditCollectionForm {
public:
    // The file last imported or exported; the first one also names a window that has none.
    virtual QString ExportName() const = 0;
    virtual void SetExportName(const QString& name) = 0;
    virtual bool Changed() const = 0;
    // The next save asks for a name.
    virtual bool ForceSaveAs() const = 0;
    virtual void SetForceSaveAs(bool value) = 0;
    // The registrations of the last save or open, import and export.
    virtual SaveLoadRegistration objSaveFormat() const = 0;
    virtual void SetObjSaveFormat(SaveLoadRegistration registration) = 0;
    virtual SaveLoadRegistration objImportFormat() const = 0;
    virtual void SetObjImportFormat(SaveLoadRegistration registration) = 0;
    virtual SaveLoadRegistration objExportFormat() const = 0;
    virtual void SetObjExportFormat(SaveLoadRegistration registration) = 0;
    // The collection document bound to this window.
    virtual clsQuorvelCollection& objCollection() = 0;
    // Makes the record itself one of the window's resources, renamed when its
    // name is taken; equal data are refused unless bolDuplicateOkay. 0 when added.
    [[nodiscard]] virtual int32_t
    EasyAddResourceBySingleStoredFile(const std::shared_ptr<clsSingleStoredFileByt>& objSingleStoredFile,
                                      bool bolDuplicateOkay) = 0;
    // The window holds the script of an accessory object.
    virtual bool IsREOObject() const = 0;
    // A word form of the bound accessory (its GetVerb); empty when the window holds none.
    virtual QString AccessoryVerb(int32_t index) const = 0;
    // Leaves the accessory bound to its file read again into a window of its
    // own, so that this window goes on unbound; false when the file cannot be read.
    [[nodiscard]] virtual bool SplitFromAccessory() = 0;
    // The document was saved under Filename.
    virtual void FileSaved() = 0;
    virtual void ResetUndo() = 0;
    virtual void UpdateTitlebar() = 0;
    // Gives the window the keyboard focus when it can take it.
    virtual void SetFocus() = 0;
    // Selects a span of the script text, counted with CR LF line breaks.
    virtual void SetSelection(int32_t start, int32_t length) = 0;
};

// The editor windows the flows open documents into.
class SaveLoadWindows {
public:
    virtual ~SaveLoadWindows() = default;
    // A new window, not shown and outside the collection of open windows; it
    // stays the host's until DiscardForm or KeepForm.
    virtual SaveLoadForm* NewForm() = 0;
    // Releases a new window that the flow does not keep.
    virtual void DiscardForm(SaveLoadForm* form) = 0;
    // Adds the window to the open windows (once) and shows it.
    virtual void KeepForm(SaveLoadForm* form) = 0;
    // The open windows, in the collection's order.
    virtual QList<SaveLoadForm*> Forms() const = 0;
};
