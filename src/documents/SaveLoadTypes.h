#pragma once
// The registered file types of the format processors, grouped by what can be
// done with them (save, open, import, export), and the results of file operations.

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class clsISaveLoad;

// Results of the processors' operations and of the manager's flows.
enum SaveLoadResult : int32_t {
    SaveLoadDone = 0,
    SaveLoadCancelled = 1,
    SaveLoadFailed = 2,
    SaveLoadNotThisFormat = 3,
    SaveLoadNothingToDo = 4,
    SaveLoadFailedWithError = 5,
    SaveLoadOpenedByImport = 6,
};

// Whom a save is for: the user, who is asked first when the format cannot
// keep every character of the script, or an automatic save (before a run, or
// asked for by a script), which writes them as '?' and says so on standard error.
enum class SaveTrigger { User, Automatic };

// One bit per capability; a registration holds exactly one.
enum SaveLoadCapability : int32_t {
    CapabilitySave = 1,
    CapabilityOpen = 2,
    CapabilityImport = 4,
    CapabilityExport = 8,
    CapabilityOpenWorkspace = 16,
    CapabilitySaveWorkspace = 32,
};

// One registered file type.
struct clsSaveLoadRegistrationObject {
    int32_t enuFlags = 0;
    // Equal descriptions of one collection share a dialog filter entry.
    QString strDescription;
    // "*." and the extension ("*.*" once).
    QString strFilter;
    QString strFormatID;
    // The 1-based filter entry in the dialog last built from the collection; -1 for none.
    int32_t lngDiaIdx = -1;
    // The processor that made the registration; it lives as long as the manager.
    clsISaveLoad* objProcessor = nullptr;
};

using SaveLoadRegistration = std::shared_ptr<clsSaveLoadRegistrationObject>;

// The registrations of one capability, in the order they were added.
class clsSaveLoadCollection {
public:
    void Add(SaveLoadRegistration item) { m_items.append(std::move(item)); }
    int32_t Count() const { return int32_t(m_items.size()); }
    const QList<SaveLoadRegistration>& Items() const { return m_items; }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

    // The dialog title of the capability.
    QString Description;
    // The collection of the other side: Save and Open, Import and Export.
    clsSaveLoadCollection* Mate = nullptr;

private:
    QList<SaveLoadRegistration> m_items;
};
