#pragma once
// The common frame of the settings objects: typed settings bound to one branch
// of the settings file, each stored the moment it changes once loading is done.

#include "SettingForms.h"
#include "clsSettingsSaverLoader.h"

#include <QString>

#include <memory>
#include <vector>

class SettingsNode;

// One setting of a settings object: its key, its default and its current value.
class SettingField {
public:
    enum Kind {
        Stored,        // read by LoadAllSettings, stored by the writer
        LoadedByOwner, // stored by the writer; the owner loads it itself
        NotStored,     // kept in memory only
        NotCloned,     // like Stored, but Clone passes it over
    };

    SettingField(SettingsNode& owner, const char* key, Kind kind);
    SettingField(const SettingField&) = delete;
    SettingField& operator=(const SettingField&) = delete;
    virtual ~SettingField() = default;

    const QString& Key() const { return m_key; }
    Kind FieldKind() const { return m_kind; }

    // Takes the stored text, or the default when it does not convert.
    virtual void Load(const QString& stored) = 0;
    virtual QString DefaultText() const = 0;
    // Copies the value into the same setting of another object through its writer.
    virtual void CopyTo(SettingField& target) const = 0;

protected:
    void Store(const QString& text);
    // Lets the owner follow up a write, once the value is stored and kept.
    void Written();

private:
    SettingsNode& m_owner;
    QString m_key;
    Kind m_kind;
};

template <typename Form> class SettingValue final : public SettingField {
public:
    using value_type = typename Form::value_type;

    SettingValue(SettingsNode& owner, const char* key, value_type defaultValue, Kind kind = Stored)
        : SettingField(owner, key, kind),
          m_default(defaultValue),
          m_value(defaultValue)
    {
    }

    operator value_type() const { return m_value; }
    value_type operator()() const { return m_value; }
    value_type Default() const { return m_default; }

    SettingValue& operator=(const value_type& value)
    {
        Store(Form::ToText(value));
        m_value = Held(value);
        Written();
        return *this;
    }

    void Load(const QString& stored) override { m_value = Form::FromText(stored).value_or(m_default); }
    QString DefaultText() const override { return Form::ToText(m_default); }
    void CopyTo(SettingField& target) const override { static_cast<SettingValue&>(target) = m_value; }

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

using BooleanSetting = SettingValue<SettingForms::Boolean>;
using FlagSetting = SettingValue<SettingForms::Flag>;
using IntegerSetting = SettingValue<SettingForms::Integer>;
using LongSetting = SettingValue<SettingForms::Long>;
using LongFlagSetting = SettingValue<SettingForms::LongFlag>;
using ByteSetting = SettingValue<SettingForms::Byte>;
using SingleSetting = SettingValue<SettingForms::Single>;
using TextSetting = SettingValue<SettingForms::Text>;

class SettingsNode {
public:
    SettingsNode();
    SettingsNode(const SettingsNode&) = delete;
    SettingsNode& operator=(const SettingsNode&) = delete;
    virtual ~SettingsNode();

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

    const std::vector<SettingField*>& Fields() const { return m_fields; }

protected:
    // Copies every setting but the NotCloned ones into an object of the same class.
    void CloneInto(SettingsNode& target, bool bolWriteSettings) const;
    // Copies the given settings of this object, in the given order, into the
    // same settings of an object of the same class.
    void CloneInto(SettingsNode& target, bool bolWriteSettings, const std::vector<const SettingField*>& order) const;
    // Settings that the owner loads itself, after all the others.
    virtual void LoadOwnerSettings() {}
    // Called after a writer has stored a setting and kept its value; not by loading.
    virtual void SettingWritten(const SettingField& /*field*/) {}

private:
    friend class SettingField;
    void Register(SettingField* field) { m_fields.push_back(field); }

    std::vector<SettingField*> m_fields;
    bool m_enableSaving = false;
};
