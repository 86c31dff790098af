#pragma once
// The common frame of the settings objects: typed settings bound to one branch
// of the settings file, each stored the moment it changes once loading is done.

#include "SettingForms.h"
#include "clsSettingsSaverLoader.h"

#include <QString>

#include <memory>
#include <vector>

class clsSettingsObject;

// One setting of a settings object: its key, its default and its current value.
class clsSettingField {
public:
    enum Kind {
        Stored,         // read by LoadAllSettings, stored by the writer
        LoadedByOwner,  // stored by the writer; the owner loads it itself
        NotStored,      // kept in memory only
        NotCloned,      // like Stored, but Clone passes it over
    };

    clsSettingField(clsSettingsObject& owner, const char* key, Kind kind);
    clsSettingField(const clsSettingField&) = delete;
    clsSettingField& operator=(const clsSettingField&) = delete;
    virtual ~clsSettingField() = default;

    const QString& Key() const { return m_key; }
    Kind FieldKind() const { return m_kind; }

    // Takes the stored text, or the default when it does not convert.
    virtual void Load(const QString& stored) = 0;
    virtual QString DefaultText() const = 0;
    // Copies the value into the same setting of another object through its writer.
    virtual void CopyTo(clsSettingField& target) const = 0;

protected:
    void Store(const QString& text);
    // Lets the owner follow up a write, once the value is stored and kept.
    void Written();

private:
    clsSettingsObject& m_owner;
    QString m_key;
    Kind m_kind;
};

template <typename Form>
class clsSetting final : public clsSettingField {
public:
    using value_type = typename Form::value_type;

    clsSetting(clsSettingsObject& owner, const char* key, value_type defaultValue, Kind kind = Stored)
        : clsSettingField(owner, key, kind), m_default(defaultValue), m_value(defaultValue)
    {
    }

    operator value_type() const { return m_value; }
    value_type operator()() const { return m_value; }
    value_type Default() const { return m_default; }

    clsSetting& operator=(const value_type& value)
    {
        Store(Form::ToText(value));
        m_value = Held(value);
        Written();
        return *this;
    }

    void Load(const QString& stored) override { m_value = Form::FromText(stored).value_or(m_default); }
    QString DefaultText() const override { return Form::ToText(m_default); }
    void CopyTo(clsSettingField& target) const override { static_cast<clsSetting&>(target) = m_value; }

private:
    // A form may keep a value in a narrower shape than it was given.
    static value_type Held(const value_type& value)
    {
        if constexpr (requires { Form::Held(value); })
            return Form::Held(value);
        else
            return value;
    }

    value_type m_default;
    value_type m_value;
};

using BooleanSetting = clsSetting<SettingForms::Boolean>;
using FlagSetting = clsSetting<SettingForms::Flag>;
using IntegerSetting = clsSetting<SettingForms::Integer>;
using LongSetting = clsSetting<SettingForms::Long>;
using LongFlagSetting = clsSetting<SettingForms::LongFlag>;
using ByteSetting = clsSetting<SettingForms::Byte>;
using SingleSetting = clsSetting<SettingForms::Single>;
using TextSetting = clsSetting<SettingForms::Text>;

class clsSettingsObject {
public:
    clsSettingsObject();
    clsSettingsObject(const clsSettingsObject&) = delete;
    clsSettingsObject& operator=(const clsSettingsObject&) = delete;
    virtual ~clsSettingsObject();

    // The store, public so that windows can keep their own keys in this branch.
    std::shared_ptr<clsSettingsSaverLoader> objSaverLoader;

    bool EnableSavingOfSettings() const { return m_enableSaving; }
    void setEnableSavingOfSettings(bool enable) { m_enableSaving = enable; }

    void SettingsObject(std::shared_ptr<pugi::xml_document> document);
    QString SettingsXPath() const { return objSaverLoader->SettingsXPath(); }
    void setSettingsXPath(const QString& path) { objSaverLoader->setSettingsXPath(path); }
    QString SettingsFileName() const { return objSaverLoader->SettingsFileName(); }
    void setSettingsFileName(const QString& fileName) { objSaverLoader->setSettingsFileName(fileName); }

    // Reads every key with its default, then switches immediate storing on.
    void LoadAllSettings();
    // Removes the key from the file and reads every setting again.
    void SetToDefault(const QString& strSettingName);

    const std::vector<clsSettingField*>& Fields() const { return m_fields; }

protected:
    // Copies every setting but the NotCloned ones into an object of the same class.
    void CloneInto(clsSettingsObject& target, bool bolWriteSettings) const;
    // Copies the given settings of this object, in the given order, into the
    // same settings of an object of the same class.
    void CloneInto(clsSettingsObject& target, bool bolWriteSettings,
                   const std::vector<const clsSettingField*>& order) const;
    // Settings that the owner loads itself, after all the others.
    virtual void LoadOwnerSettings() {}
    // Called after a writer has stored a setting and kept its value; not by loading.
    virtual void SettingWritten(const clsSettingField& /*field*/) {}

private:
    friend class clsSettingField;
    void Register(clsSettingField* field) { m_fields.push_back(field); }

    std::vector<clsSettingField*> m_fields;
    bool m_enableSaving = false;
};
