#include "clsSettings.h"

#include "RaisedError.h"
#include "XmlPaths.h"
#include "mdlError.h"
#include "platform/SpecialFolders.h"

namespace {
QString DocumentsFolder() { return platform::GetSpecialFolderPath(platform::CSIDL_PERSONAL); }
} // namespace

clsSettings::clsSettings()
    : LastOpenPath(*this, "LastOpenPath", DocumentsFolder()),
      LastOpenFile(*this, "LastOpenFile", DocumentsFolder(), SettingField::NotStored)
{
}

void clsSettings::LoadOwnerSettings()
{
    LastOpenFile = DocumentsFolder();
    // Through the writer, so that a reload after start-up stores the key.
    ShowUtilibar = SettingForms::Flag::FromText(objSaverLoader->GS(ShowUtilibar.Key(), ShowUtilibar.DefaultText()))
                       .value_or(ShowUtilibar.Default());
}

void clsSettings::Clone(clsSettings& objSettingsObject, bool bolWriteSettings) const
{
    CloneInto(objSettingsObject, bolWriteSettings);
}

void clsSettings::SaveMRU(const QString& strXPath, const QString& strRootName, const QString& strElementName,
                          const QStringList& objList, bool& bolSave)
{
    try {
        const auto& document = objSaverLoader->Document();
        if (!document)
            throw RaisedError(RuntimeError::ObjectRequired, QStringLiteral("clsSettings"),
                              QStringLiteral("Object required"));
        pugi::xml_node list = XmlPaths::NodeAtPath(*document, strXPath);
        if (!list) {
            pugi::xml_node root = XmlPaths::NodeAtPath(*document, QStringLiteral("/Quorvel"));
            if (!root)
                throw RaisedError(RuntimeError::ObjectRequired, QStringLiteral("clsSettings"),
                                  QStringLiteral("The settings file has no Quorvel element."));
            list = root.append_child(strRootName.toUtf8().constData());
            bolSave = true;
        }
        list.remove_children();
        const QByteArray elementName = strElementName.toUtf8();
        for (const QString& item : objList)
            XmlPaths::SetText(list.append_child(elementName.constData()), item);
        clsXMLSaveHandler().HandleXMLSave(*document, SettingsFileName());
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("Main:SaveMRU"));
    }
}

void clsSettings::LoadMRU(const QString& strXPath, QStringList& objList) const
{
    try {
        const auto& document = objSaverLoader->Document();
        if (!document)
            return;
        for (pugi::xml_node item : XmlPaths::NodeAtPath(*document, strXPath).children())
            if (item.type() == pugi::node_element)
                objList.append(XmlPaths::Text(item));
    } catch (...) {
        mdlError::ReportCurrentException(QStringLiteral("Main:LoadMRU"));
    }
}
