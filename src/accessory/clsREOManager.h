#pragma once
// The one registry of accessory kinds (utility-bar buttons, port aliases) and
// of the accessory scripts loaded for each, kept in step with their folders.

#include "accessory/clsFolderWatcher.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class AccessoryWindow;
class AccessoryWindows;
class UtilityBar;
class clsREOObject;

// Makes the accessory object of one kind.
class clsREOFactory {
public:
    enum FactoryKind : int32_t { UtilibarButton = 0, PortAlias = 1 };
    explicit clsREOFactory(int32_t enuFactoryType) : m_type(enuFactoryType) {}
    // Null for an unknown kind.
    std::shared_ptr<clsREOObject> CreateClass() const;

private:
    int32_t m_type;
};

// One registered kind with its folder, its watcher and its loaded objects.
class clsREOManagerEntry {
public:
    clsREOManagerEntry();
    ~clsREOManagerEntry();
    clsREOManagerEntry(const clsREOManagerEntry&) = delete;
    clsREOManagerEntry& operator=(const clsREOManagerEntry&) = delete;

    QString strGroupKey() const { return m_groupKey; }
    void SetStrGroupKey(const QString& key);
    QString strStoragePath() const { return m_storagePath; }
    // Watches the new folder from now on.
    void SetStrStoragePath(const QString& path);
    const clsREOFactory& objREOFactory() const { return *m_factory; }
    // Makes the kind's reference object as well.
    void SetObjREOFactory(const clsREOFactory& factory);

    UtilityBar* objControlObject = nullptr;
    // The loaded objects, keyed by their edit window's GUID, in the order they came.
    QList<std::pair<QString, std::shared_ptr<clsREOObject>>> objCollectionOfObjects;
    // Bound to nothing: it only names the kind in messages.
    std::shared_ptr<clsREOObject> objReferenceREOObject;
    clsFolderWatcher objFolderWatcher;

private:
    QString m_groupKey;
    QString m_storagePath;
    std::unique_ptr<clsREOFactory> m_factory;
};

class clsREOManager final : public clsIFolderWatcher {
public:
    // Shows the button set-up dialog for an accessory window; the dialog's result.
    using ButtonSetup = std::function<int32_t(AccessoryWindow& window)>;
    // Shows the dialog that names a new accessory's file in the kind's folder;
    // on 0 the window has its new Filename.
    using ManagementDialog = std::function<int32_t(clsREOManagerEntry& entry, AccessoryWindow& window)>;

    explicit clsREOManager(AccessoryWindows& windows);
    ~clsREOManager() override;

    void SetButtonSetup(ButtonSetup setup) { m_buttonSetup = std::move(setup); }
    void SetManagementDialog(ManagementDialog dialog) { m_managementDialog = std::move(dialog); }
    int32_t ShowButtonSetup(AccessoryWindow& window);
    // Writes the window's script to its file; 0 when saved.
    [[nodiscard]] int32_t SaveScript(AccessoryWindow& window);
    // An accessory's window the program closes in the document area goes back
    // hidden; the accessory keeps it.
    void TakeBack(AccessoryWindow& window);

    void FolderChanged(const QString& strGroupKey, const QString& strFolderName, const QString& strFileName,
                       int32_t enuAction) override;
    // Throws for a key registered before, or a folder that cannot be made.
    void Register(const QString& strGroupKey, const QString& strStoragePath, const clsREOFactory& objREOFactory,
                  UtilityBar* objControlObject);
    AccessoryWindow* CreateNewDirect(const QString& strGroupKey);
    // Binds a new object of the kind to a window that has none.
    void CreateNewIndirect(const QString& strGroupKey, AccessoryWindow& frmform);
    // Moves the object of one window to another, possibly into another kind.
    void MigrateREOObject(AccessoryWindow& frmSrcForm, AccessoryWindow& frmDstForm, const QString& strNewGroupKey);
    // The kind's objects, ascending by their Order value.
    QList<std::shared_ptr<clsREOObject>> OrderedList(const QString& strGroupKey);
    int32_t ObjectCount(const QString& strGroupKey);
    [[nodiscard]] int32_t LoadFolder(const QString& strGroupKey);
    // The window of a file already loaded; otherwise loads it into a new
    // window (moving the object of frmOldForm there when given) and gives
    // that window. Null when the file could not be loaded.
    AccessoryWindow* LoadFile(const QString& strGroupKey, const QString& strFileName, AccessoryWindow* frmOldForm);
    // Binds the window's accessory to its file read again into a window of
    // its own; false (the window keeps it) when the file cannot be read.
    [[nodiscard]] bool SplitOff(AccessoryWindow& window);
    AccessoryWindow* KeyToForm(const QString& strGroupKey, const QString& strSpecificElementKey);
    // Unbinds the window's object; the window and the file stay.
    int32_t DeleteByForm(AccessoryWindow* frmform);
    // Closes the object of a loaded file and deletes the file.
    int32_t DeleteByFileName(const QString& strFileNameWithPath);
    int32_t DeleteUsingUI(const QString& strGroupKey, AccessoryWindow& frmform);
    // Makes a new accessory of the window's script; frmInputForm is cleared
    // when the window was closed on the way.
    int32_t CreateNewEntryUsingUI(const QString& strGroupKey, AccessoryWindow*& frmInputForm, bool bolDoNotUnloadForm);
    const QList<std::shared_ptr<clsREOManagerEntry>>& RegisteredObjects() const { return m_entries; }
    // Polls every kind's folder without waiting.
    void ProcessEvents();
    // While this answers true a poll leaves the folders' changes for a later
    // one: the pragma refresh of a loaded script cannot run inside a script run.
    void SetScriptRunning(std::function<bool()> running) { m_scriptRunning = std::move(running); }

private:
    // Throws for a key that is not registered.
    clsREOManagerEntry& Entry(const QString& strGroupKey) const;
    // The kind whose folder holds the file (in a subfolder too); null for none.
    clsREOManagerEntry* EntryOfFile(const QString& path) const;
    static std::shared_ptr<clsREOObject> ObjectOfFile(const clsREOManagerEntry& entry, const QString& path);
    // Unbinds the object of the file and closes its window.
    int32_t CloseObjectOfFile(clsREOManagerEntry* entry, const QString& path);
    // Moves the object of a hidden, unchanged window to its file as it is now on disk.
    void Reload(const QString& strGroupKey, AccessoryWindow& window);
    // Brings the loaded objects in line with the folder after changes were lost.
    void Resynchronise(clsREOManagerEntry& entry);
    // Whether a file name is an accessory script's.
    static bool IsScriptFile(const QString& name);

    AccessoryWindows& m_windows;
    QList<std::shared_ptr<clsREOManagerEntry>> m_entries;
    QString m_pendingRename;
    ButtonSetup m_buttonSetup;
    ManagementDialog m_managementDialog;
    bool m_processing = false;
    std::function<bool()> m_scriptRunning;
};
