#pragma once
// An accessory script (a utility-bar button or a port alias) as the editor
// window that holds its script sees it, and the manager that owns it.

#include <QString>

#include <cstdint>
#include <memory>

class clsREOManager;
class frmEdit;

class clsREOObject {
public:
    // GetVerb's title-case singular noun of the accessory's kind ("Button").
    static constexpr int32_t VerbTitleNoun = 9;

    virtual ~clsREOObject() = default;
    // "Primary Utilibar" or "Port Aliases".
    virtual QString GroupKey() const = 0;
    virtual clsREOManager& Manager() const = 0;
    // A word form of the accessory's kind for messages.
    virtual QString GetVerb(int32_t index) const = 0;
};

class clsREOManager {
public:
    virtual ~clsREOManager() = default;
    // Makes the group's accessory again from its script file and binds it to
    // the window; shows its own message when that fails.
    virtual void LoadFile(const QString& groupKey, const QString& fileName, frmEdit& window,
                          std::shared_ptr<clsREOObject>& object) = 0;
};
