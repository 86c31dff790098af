#include "SettingsNode.h"

#include <QScopeGuard>

#include <algorithm>
#include <iterator>

SettingField::SettingField(SettingsNode& owner, const char* key, Kind kind)
    : m_owner(owner),
      m_key(QString::fromLatin1(key)),
      m_kind(kind)
{
    owner.Register(this);
}

void SettingField::Store(const QString& text)
{
    if (m_kind != NotStored && m_owner.EnableSavingOfSettings())
        m_owner.objSaverLoader->SS(m_key, text);
}

void SettingField::Written() { m_owner.SettingWritten(*this); }

SettingsNode::SettingsNode() : objSaverLoader(std::make_shared<clsSettingsSaverLoader>()) {}

SettingsNode::~SettingsNode() = default;

void SettingsNode::SettingsObject(std::shared_ptr<pugi::xml_document> document)
{
    objSaverLoader->SettingsObject(std::move(document));
}

void SettingsNode::LoadAllSettings()
{
    const clsSettingsSaverLoader::Batch oneWrite(*objSaverLoader);
    for (SettingField* field : m_fields)
        if (field->FieldKind() == SettingField::Stored || field->FieldKind() == SettingField::NotCloned)
            field->Load(objSaverLoader->GS(field->Key(), field->DefaultText()));
    LoadOwnerSettings();
    m_enableSaving = true;
}

void SettingsNode::SetToDefault(const QString& strSettingName)
{
    const clsSettingsSaverLoader::Batch oneWrite(*objSaverLoader);
    objSaverLoader->RS(strSettingName);
    objSaverLoader->ForceSave();
    LoadAllSettings();
}

void SettingsNode::CloneInto(SettingsNode& target, bool bolWriteSettings) const
{
    std::vector<const SettingField*> cloned;
    std::copy_if(m_fields.begin(), m_fields.end(), std::back_inserter(cloned),
                 [](const SettingField* field) { return field->FieldKind() != SettingField::NotCloned; });
    CloneInto(target, bolWriteSettings, cloned);
}

void SettingsNode::CloneInto(SettingsNode& target, bool bolWriteSettings,
                             const std::vector<const SettingField*>& order) const
{
    // Put back even when a writer fails: a private copy must not go on saving.
    const auto restoreSaving =
        qScopeGuard([&target, saving = target.m_enableSaving] { target.m_enableSaving = saving; });
    target.m_enableSaving = bolWriteSettings;
    const clsSettingsSaverLoader::Batch oneWrite(*target.objSaverLoader);
    for (const SettingField* field : order) {
        const auto position = std::find(m_fields.begin(), m_fields.end(), field);
        Q_ASSERT(position != m_fields.end());
        field->CopyTo(*target.m_fields[size_t(position - m_fields.begin())]);
    }
}
