#pragma once
// The editor window that holds an accessory script, as the accessory code
// drives it, and the maker of such windows.

#include <QString>

#include <cstdint>
#include <memory>

class clsPragmaData;
class clsREOObject;

class AccessoryWindow {
public:
    virtual ~AccessoryWindow() = default;
    // Unique per window; the key of its accessory and of its button.
    virtual QString GUID() const = 0;
    virtual QString Filename() const = 0;
    virtual void SetFilename(const QString& name) = 0;
    // The file name without folder and without ".qvc" or ".qvf".
    virtual QString FileNamePart() const = 0;
    // What names the window's document and how it is saved, with its change
    // mark: making an accessory of a window names and saves it anew, and a
    // making that is given up puts this back.
    class DocumentNaming {
    public:
        virtual ~DocumentNaming() = default;
    };
    virtual std::unique_ptr<DocumentNaming> KeepNaming() const = 0;
    virtual void RestoreNaming(const DocumentNaming& naming) = 0;
    // The script text.
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual bool Changed() const = 0;
    virtual bool Visible() const = 0;
    // The script's pragma data, made with the window.
    virtual clsPragmaData& PragmaObject() = 0;
    virtual std::shared_ptr<clsREOObject> REO_Object() const = 0;
    virtual void SetREO_Object(std::shared_ptr<clsREOObject> object) = 0;
    // Reads the script's pragma blocks again when forced or when its last run asked for it.
    virtual void RefreshPragma(bool bolForced) = 0;
    // Brings the window to the front with the keyboard focus.
    virtual void Activate() = 0;
    // Closes the window without asking; a window outside the document area goes
    // with it. A window in the document area that holds an accessory goes back
    // to it hidden instead: the accessory runs the window's script.
    virtual void Unload() = 0;
};

class AccessoryWindows {
public:
    virtual ~AccessoryWindows() = default;
    // A new window, not shown.
    virtual AccessoryWindow* NewWindow() = 0;
    // Opens the file into a new window, not shown. 0 with the window; otherwise
    // the save/load manager's code, with its text in errorText.
    virtual int32_t OpenDirect(const QString& fileName, AccessoryWindow*& window, QString& errorText) = 0;
    // Saves the window's script as a collection file under its Filename; 0 when saved.
    virtual int32_t SaveCollection(AccessoryWindow& window) = 0;
    // Takes a window out of the document area back among the hidden ones, its
    // text as it is.
    virtual void TakeBack(AccessoryWindow& window) = 0;
};
