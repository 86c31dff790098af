#include "UploadFileList.h"

#include "core/RaisedError.h"
#include "core/XmlPaths.h"
#include "core/clsXMLSaveHandler.h"
#include "core/mdlError.h"

#include <QStringList>

#include <cstring>

namespace {
constexpr const char* kFile = "File";
constexpr const char* kDisplayName = "Display_Name";
constexpr const char* kSelected = "Selected";

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

void SetAttribute(pugi::xml_node element, const char* name, const QString& value)
{
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(Utf8(value).constData());
}
} // namespace

UploadFileList::UploadFileList(std::shared_ptr<pugi::xml_document> document, QString fileName)
    : m_document(std::move(document)),
      m_fileName(std::move(fileName))
{
}

pugi::xml_node UploadFileList::Section(const QString& section) const
{
    if (!m_document || section.isEmpty())
        return {};
    return XmlPaths::NodeAtPath(*m_document, kBranchPath).child(Utf8(section).constData());
}

pugi::xml_node UploadFileList::MakeSection(const QString& section) const
{
    if (pugi::xml_node found = Section(section))
        return found;
    pugi::xml_node branch = m_document ? XmlPaths::NodeAtPath(*m_document, kBranchPath) : pugi::xml_node();
    if (!branch)
        throw RaisedError(RuntimeError::ObjectRequired, QStringLiteral("frmUploadFile"),
                          QStringLiteral("The settings file has no quorvelfilelist branch."));
    return branch.append_child(Utf8(section).constData());
}

pugi::xml_node UploadFileList::OwnChild(const pugi::xml_node& section, const pugi::xml_node& element)
{
    if (!element)
        return {};
    // Compared by identity only: a node of a reloaded document is never read.
    for (pugi::xml_node child : section.children())
        if (child == element)
            return child;
    return {};
}

void UploadFileList::Save() const { clsXMLSaveHandler().HandleXMLSave(*m_document, m_fileName); }

QList<UploadFileList::Entry> UploadFileList::Entries(const QString& section) const
{
    QList<Entry> entries;
    for (pugi::xml_node element : Section(section).children(kFile)) {
        const pugi::xml_attribute name = element.attribute(kDisplayName);
        if (!name)
            continue;
        entries.append({element, QString::fromUtf8(name.value()), XmlPaths::Text(element),
                        std::strcmp(element.attribute(kSelected).value(), "True") == 0});
    }
    return entries;
}

pugi::xml_node UploadFileList::AddFileToSettings(const QString& path, const QString& displayName,
                                                 const QString& section, bool save)
{
    return mdlError::Trapped(QStringLiteral("frmUploadFile:AddFileToSettings"), pugi::xml_node(), [&] {
        pugi::xml_node element = MakeSection(section).append_child(kFile);
        SetAttribute(element, kDisplayName, displayName);
        XmlPaths::SetText(element, path);
        if (save)
            Save();
        return element;
    });
}

void UploadFileList::UpdateXMLTree(const QString& section, QList<Entry>& entries, bool save)
{
    if (section.isEmpty())
        return;
    mdlError::Trapped(QStringLiteral("frmUploadFile:UpdateXMLTree"), [&] {
        pugi::xml_node parent = MakeSection(section);
        QList<pugi::xml_node> claimed;
        for (const Entry& entry : entries)
            if (pugi::xml_node own = OwnChild(parent, entry.element))
                claimed.append(own);
        for (Entry& entry : entries) {
            pugi::xml_node element = OwnChild(parent, entry.element);
            if (!element) {
                element = Unclaimed(parent, entry, claimed);
                claimed.append(element);
            }
            element = parent.append_move(element);
            SetAttribute(element, kDisplayName, entry.displayName);
            XmlPaths::SetText(element, entry.path);
            SetAttribute(element, kSelected, entry.selected ? QStringLiteral("True") : QStringLiteral("False"));
            entry.element = element;
        }
        if (save)
            Save();
    });
}

pugi::xml_node UploadFileList::Unclaimed(pugi::xml_node& section, const Entry& entry,
                                         const QList<pugi::xml_node>& claimed)
{
    const QByteArray name = Utf8(entry.displayName);
    for (pugi::xml_node element : section.children(kFile))
        if (!claimed.contains(element) && std::strcmp(element.attribute(kDisplayName).value(), name.constData()) == 0 &&
            XmlPaths::Text(element) == entry.path)
            return element;
    return section.append_child(kFile);
}

void UploadFileList::RemoveEntry(const QString& section, const pugi::xml_node& element)
{
    mdlError::Trapped(QStringLiteral("frmUploadFile:cmdRemove_Click"), [&] {
        pugi::xml_node parent = Section(section);
        if (pugi::xml_node own = OwnChild(parent, element))
            parent.remove_child(own);
        Save();
    });
}

void UploadFileList::RenameEntry(const QString& section, const pugi::xml_node& element, const QString& newName)
{
    mdlError::Trapped(QStringLiteral("frmUploadFile:lstFiles.AfterLabelEdit"), [&] {
        if (pugi::xml_node own = OwnChild(Section(section), element)) {
            SetAttribute(own, kDisplayName, newName);
            Save();
        }
    });
}

QString UploadFileList::FixXPathStupidity(const QString& name)
{
    const QChar quote = QLatin1Char('"');
    const QChar apostrophe = QLatin1Char('\'');
    if (!name.contains(quote))
        return QString(quote) + name + quote;
    if (!name.contains(apostrophe))
        return QString(apostrophe) + name + apostrophe;
    QStringList pieces;
    QString run;
    for (const QChar c : name) {
        if (c != quote) {
            run += c;
            continue;
        }
        if (!run.isEmpty())
            pieces.append(QString(quote) + run + quote);
        run.clear();
        pieces.append(QStringLiteral("'\"'"));
    }
    if (!run.isEmpty())
        pieces.append(quote + run + quote);
    return QStringLiteral("concat(") + pieces.join(QStringLiteral(", ")) + QLatin1Char(')');
}
