#include "clsSettingsObject.h"

clsSettingField::clsSettingField(clsSettingsObject& owner, const char* key, Kind kind)
    : m_owner(owner), m_key(QString::fromLatin1(key)), m_kind(kind)
{
    owner.Register(this);
}

void clsSettingField::Store(const QString& text)
{
    if (m_kind != NotStored && m_owner.EnableSavingOfSettings())
        m_owner.objSaverLoader->SS(m_key, text);
}

clsSettingsObject::clsSettingsObject() : objSaverLoader(std::make_shared<clsSettingsSaverLoader>()) {}

clsSettingsObject::~clsSettingsObject() = default;

void clsSettingsObject::SettingsObject(std::shared_ptr<pugi::xml_document> document)
{
    objSaverLoader->SettingsObject(std::move(document));
}

void clsSettingsObject::LoadAllSettings()
{
    for (clsSettingField* field : m_fields)
        if (field->FieldKind() == clsSettingField::Stored || field->FieldKind() == clsSettingField::NotCloned)
            field->Load(objSaverLoader->GS(field->Key(), field->DefaultText()));
    LoadOwnerSettings();
    m_enableSaving = true;
}

void clsSettingsObject::SetToDefault(const QString& strSettingName)
{
    objSaverLoader->RS(strSettingName);
    objSaverLoader->ForceSave();
    LoadAllSettings();
}

void clsSettingsObject::CloneInto(clsSettingsObject& target, bool bolWriteSettings) const
{
    const bool targetSaving = target.m_enableSaving;
    target.m_enableSaving = bolWriteSettings;
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->FieldKind() != clsSettingField::NotCloned)
            m_fields[i]->CopyTo(*target.m_fields[i]);
    target.m_enableSaving = targetSaving;
}
