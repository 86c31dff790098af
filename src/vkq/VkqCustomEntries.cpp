#include "VkqCustomEntries.h"

#include "core/RaisedError.h"
#include "core/XmlPaths.h"
#include "core/clsXMLSaveHandler.h"
#include "core/mdlError.h"

#include <cstring>

namespace {
constexpr const char* kElement = "VKQ";
constexpr const char* kAttribute = "VKQ_Name";
} // namespace

VkqCustomEntries::VkqCustomEntries(std::shared_ptr<pugi::xml_document> document, QString fileName)
    : m_document(std::move(document)),
      m_fileName(std::move(fileName))
{
}

pugi::xml_node VkqCustomEntries::Branch() const
{
    return m_document ? XmlPaths::NodeAtPath(*m_document, kBranchPath) : pugi::xml_node();
}

QStringList VkqCustomEntries::Names() const
{
    QStringList names;
    for (pugi::xml_node entry : Branch().children(kElement))
        if (pugi::xml_attribute name = entry.attribute(kAttribute))
            names.append(QString::fromUtf8(name.value()));
    return names;
}

void VkqCustomEntries::Save() const { clsXMLSaveHandler().HandleXMLSave(*m_document, m_fileName); }

void VkqCustomEntries::SaveCustomNodeToXML(const QString& name, bool save)
{
    mdlError::Trapped(QStringLiteral("frmVKQ:SaveCustomNodeToXML"), [&] {
        pugi::xml_node branch = Branch();
        if (!branch)
            throw RaisedError(RuntimeError::ObjectRequired, QStringLiteral("frmVKQ"),
                              QStringLiteral("The settings file has no customvkqs branch."));
        branch.append_child(kElement).append_attribute(kAttribute).set_value(name.toUtf8().constData());
        if (save)
            Save();
    });
}

void VkqCustomEntries::Remove(const QString& name)
{
    mdlError::Trapped(QStringLiteral("frmVKQ:cmdRemoveCustom_click"), [&] {
        pugi::xml_node branch = Branch();
        const QByteArray wanted = name.toUtf8();
        for (pugi::xml_node entry : branch.children(kElement)) {
            if (std::strcmp(entry.attribute(kAttribute).value(), wanted.constData()) == 0) {
                branch.remove_child(entry);
                break;
            }
        }
        if (m_document)
            Save();
    });
}
