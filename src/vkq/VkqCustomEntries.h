#pragma once
// The custom VKQ names kept in the settings file's "customvkqs" branch, one
// `VKQ` element with a `VKQ_Name` attribute each, in the order they were added.

#include <QString>
#include <QStringList>

#include <memory>

#include <pugixml.hpp>

class VkqCustomEntries {
public:
    static inline const QString kBranchPath = QStringLiteral("/Quorvel/customvkqs");

    // The shared settings document and the file it is written to.
    VkqCustomEntries(std::shared_ptr<pugi::xml_document> document, QString fileName);

    // The names of the elements that have the attribute, in document order.
    QStringList Names() const;
    // Appends the element for the name; writes the file when save is set.
    // Failures go to the error handler.
    void SaveCustomNodeToXML(const QString& name, bool save);
    // Removes the first element of that name (compared in the document, never
    // pasted into a query) and writes the file.
    void Remove(const QString& name);

private:
    pugi::xml_node Branch() const;
    void Save() const;

    std::shared_ptr<pugi::xml_document> m_document;
    QString m_fileName;
};
