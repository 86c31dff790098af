#include "clsSettingsSaverLoader.h"

#include "RaisedError.h"
#include "XmlPaths.h"
#include "mdlError.h"

#include <utility>

namespace {
const QString kSource = QStringLiteral("clsSettingsSaverLoader");

RaisedError NoDocument()
{
    return RaisedError(RuntimeError::ObjectRequired, kSource, QStringLiteral("Object required"));
}
} // namespace

clsSettingsSaverLoader::Batch::Batch(clsSettingsSaverLoader& store) : m_store(store) { ++m_store.m_batchDepth; }

clsSettingsSaverLoader::Batch::~Batch()
{
    if (--m_store.m_batchDepth == 0 && std::exchange(m_store.m_savePending, false))
        m_store.ForceSave();
}

void clsSettingsSaverLoader::Save()
{
    if (m_batchDepth > 0)
        m_savePending = true;
    else
        m_saveHandler.HandleXMLSave(*m_document, m_settingsFileName);
}

void clsSettingsSaverLoader::SettingsObject(std::shared_ptr<pugi::xml_document> document)
{
    m_document = std::move(document);
}

pugi::xml_node clsSettingsSaverLoader::Branch() const
{
    if (!m_document)
        throw NoDocument();
    return XmlPaths::NodeAtPath(*m_document, m_settingsXPath);
}

pugi::xml_node clsSettingsSaverLoader::Entry(const QString& key) const { return XmlPaths::FindSetting(Branch(), key); }

void clsSettingsSaverLoader::SS(const QString& Setting, const QString& value, bool bolDontSave)
{
    try {
        pugi::xml_node entry = Entry(Setting);
        if (!entry) {
            pugi::xml_node branch = Branch();
            if (!branch)
                throw RaisedError(RuntimeError::ObjectRequired, kSource,
                                  QStringLiteral("The settings branch %1 does not exist.").arg(m_settingsXPath));
            entry = branch.append_child("Setting");
            entry.append_attribute("Name").set_value(Setting.toUtf8().constData());
        }
        if (XmlPaths::Text(entry) == value)
            return;
        XmlPaths::SetText(entry, value);
        if (!bolDontSave)
            Save();
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("clsSettingsSaverLoader:SS"));
    }
}

void clsSettingsSaverLoader::ForceSave()
{
    try {
        if (!m_document)
            throw NoDocument();
        Save();
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("clsSettingsSaverLoader:ForceSave"));
    }
}

QString clsSettingsSaverLoader::GS(const QString& Setting, const QString& Default) const
{
    const pugi::xml_node entry = Entry(Setting);
    return entry ? XmlPaths::Text(entry) : Default;
}

void clsSettingsSaverLoader::RS(const QString& Setting)
{
    pugi::xml_node entry = Entry(Setting);
    if (entry)
        entry.parent().remove_child(entry);
}
