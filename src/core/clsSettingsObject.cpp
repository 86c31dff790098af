#include "clsSettingsObject.h"

#include <QScopeGuard>

#include <algorithm>
#include <iterator>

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

void clsSettingField::Written()
{
    m_owner.SettingWritten(*this);
}

clsSettingsObject::clsSettingsObject() : objSaverLoader(std::make_shared<clsSettingsSaverLoader>()) {}

clsSettingsObject::~clsSettingsObject() = default;

void clsSettingsObject::SettingsObject(std::shared_ptr<pugi::xml_document> document)
{
    objSaverLoader->SettingsObject(std::move(document));
}

void clsSettingsObject::LoadAllSettings()
{
    const clsSettingsSaverLoader::Batch oneWrite(*objSaverLoader);
    for (clsSettingField* field : m_fields)
        if (field->FieldKind() == clsSettingField::Stored || field->FieldKind() == clsSettingField::NotCloned)
            field->Load(objSaverLoader->GS(field->Key(), field->DefaultText()));
    LoadOwnerSettings();
    m_enableSaving = true;
}

void clsSettingsObject::SetToDefault(const QString& strSettingName)
{
    const clsSettingsSaverLoader::Batch oneWrite(*objSaverLoader);
    objSaverLoader->RS(strSettingName);
    objSaverLoader->ForceSave();
    LoadAllSettings();
}

void clsSettingsObject::CloneInto(clsSettingsObject& target, bool bolWriteSettings) const
{
    std::vector<const clsSettingField*> cloned;
    std::copy_if(m_fields.begin(), m_fields.end(), std::back_inserter(cloned),
                 [](const clsSettingField* field) { return field->FieldKind() != clsSettingField::NotCloned; });
    CloneInto(target, bolWriteSettings, cloned);
}

void clsSettingsObject::CloneInto(clsSettingsObject& target, bool bolWriteSettings,
                                  const std::vector<const clsSettingField*>& order) const
{
    // Put back even when a writer fails: a private copy must not go on saving.
    const auto restoreSaving =
        qScopeGuard([&target, saving = target.m_enableSaving] { target.m_enableSaving = saving; });
    target.m_enableSaving = bolWriteSettings;
    const clsSettingsSaverLoader::Batch oneWrite(*target.objSaverLoader);
    for (const clsSettingField* field : order) {
        const auto position = std::find(m_fields.begin(), m_fields.end(), field);
        Q_ASSERT(position != m_fields.end());
        field->CopyTo(*target.m_fields[size_t(position - m_fields.begin())]);
    }
}
