#pragma once
// The upload window's per-kind file lists in the settings file's branch
// "/Quorvel/quorvelfilelist": one section element per kind, one `File` element
// per entry with the stored path as its text, its description in `Display_Name`
// and, after a write-back, its selection in `Selected`.

#include <QList>
#include <QString>

#include <memory>

#include <pugixml.hpp>

class UploadFileList {
public:
    static inline const QString kBranchPath = QStringLiteral("/Quorvel/quorvelfilelist");

    // A list entry as the window shows it; element is the `File` element it
    // stands for (empty for an entry the document does not hold yet).
    struct Entry {
        pugi::xml_node element;
        QString displayName;
        QString path;
        bool selected = false;
    };

    // The shared settings document and the file it is written to.
    UploadFileList(std::shared_ptr<pugi::xml_document> document, QString fileName);

    // The section's entries that have a description, in document order.
    QList<Entry> Entries(const QString& section) const;

    // Appends an entry to the section (made when missing); writes the file when
    // save is set. The new element, or an empty one when the failure went to the
    // error handler.
    pugi::xml_node AddFileToSettings(const QString& path, const QString& displayName, const QString& section,
                                     bool save);

    // Rewrites the section from the list, in the list's order: each entry's own
    // element moves behind the others with the entry's description, path and
    // selection. An entry whose element the section does not hold (the document
    // was read again meanwhile) takes an element of the same description and
    // path that no other entry holds, else a new one; the element is written
    // back into the entry. Elements no entry holds stay in front.
    // Nothing happens for an empty section name.
    void UpdateXMLTree(const QString& section, QList<Entry>& entries, bool save);

    // Removes the entry's element from the section and writes the file.
    void RemoveEntry(const QString& section, const pugi::xml_node& element);
    // Gives the entry's element the new description and writes the file.
    void RenameEntry(const QString& section, const pugi::xml_node& element, const QString& newName);

    // The name as an XPath string literal; concat() when it holds both quote marks.
    static QString FixXPathStupidity(const QString& name);

private:
    pugi::xml_node Section(const QString& section) const;
    pugi::xml_node MakeSection(const QString& section) const;
    // The element when it is still a child of the section (the document may
    // have been reloaded since it was found); an empty node otherwise.
    static pugi::xml_node OwnChild(const pugi::xml_node& section, const pugi::xml_node& element);
    static pugi::xml_node Unclaimed(pugi::xml_node& section, const Entry& entry, const QList<pugi::xml_node>& claimed);
    void Save() const;

    std::shared_ptr<pugi::xml_document> m_document;
    QString m_fileName;
};
