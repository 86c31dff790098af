#pragma once
// An accessory script (a utility-bar button or a port alias) as the manager,
// the windows and the dialogs see it. Only the two kinds are ever made.

#include <QString>

#include <cstdint>

class AccessoryWindow;
class UtilityBar;
class clsPragmaData;
class clsREOManager;

class clsREOObject {
public:
    // GetVerb's word forms that the program's messages use.
    enum Verb : int32_t {
        VerbSingularLower = 5,
        VerbPluralLower = 6,
        VerbNounLower = 7,
        VerbTitleWord = 8,
        VerbTitleNoun = 9,
        VerbNounCapital = 11,
        VerbHowToEdit = 12,
    };

    virtual ~clsREOObject() = default;
    // "Primary Utilibar" or "Port Aliases".
    QString GroupKey() const { return m_groupKey; }
    void SetGroupKey(const QString& key) { m_groupKey = key; }
    // Opens the set-up dialog for the script and reads its pragma data again
    // when the user confirmed (result 0).
    int32_t EditWithUI();
    // The object leaves its program function.
    virtual void DELETE() = 0;
    // Around a move to another window of the same kind.
    virtual void BeforeMirgrate() = 0;
    virtual void AfterMirgrate() = 0;
    // The object takes up its program function.
    virtual void Create() = 0;
    clsREOManager* Manager() const { return m_manager; }
    void SetManager(clsREOManager* manager) { m_manager = manager; }
    AccessoryWindow* EditForm() const { return m_editForm; }
    void SetEditForm(AccessoryWindow* window) { m_editForm = window; }
    clsPragmaData* PragmaData() const { return m_pragmaData; }
    virtual void SetPragmaData(clsPragmaData* data) { m_pragmaData = data; }
    virtual UtilityBar* ControlObject() const = 0;
    virtual void SetControlObject(UtilityBar* bar) = 0;
    virtual bool UsesIcons() const = 0;
    // A word form of the kind for messages; empty outside 0 to 12.
    virtual QString GetVerb(int32_t index) const = 0;
    // The script's Order value; 0 without one.
    double Order() const;

private:
    QString m_groupKey;
    clsREOManager* m_manager = nullptr;
    AccessoryWindow* m_editForm = nullptr;
    clsPragmaData* m_pragmaData = nullptr;
};
