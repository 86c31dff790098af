#pragma once
// The update list of the server: its packages, the tree they are shown in,
// and what a selected package offers to do against the installed packages.

#include <QByteArray>
#include <QList>
#include <QString>

#include <pugixml.hpp>

namespace UpdateCaptions {
inline const QString kNoList = QStringLiteral("Download Package and Update List");
inline const QString kIdle = QStringLiteral("Select an Item From the Above List to Install or Remove");
inline const QString kUninstall = QStringLiteral("Uninstall the Selected Package");
inline const QString kInstall = QStringLiteral("Download and Install Selected Package");
inline const QString kUpdatePrefix = QStringLiteral("Uninstall Version");
} // namespace UpdateCaptions

// One node of the package tree: a category level or a package's own node.
struct PackageNode {
    // The Dest text up to and including the "\" that ends the level; the whole Dest for the last level.
    QString key;
    QString text;
    // Empty for a top-level node.
    QString parentKey;
    // Set on a package's own node only.
    bool package = false;
    // Can be installed or updated.
    bool bold = false;
};

// What selecting a node offers.
struct PackageOffer {
    // False for a category node.
    bool isPackage = false;
    QString caption;
    bool buttonEnabled = true;
    // The description to show; keepDescription when the entry has none.
    QString description;
    bool keepDescription = false;
    // Put before the description, followed by an empty line.
    QString note;
};

class UpdateList {
public:
    // False with the parser's reason and line when the text is no XML document.
    [[nodiscard]] bool Load(const QByteArray& text, QString& reason, int& line);

    // The File entries in document order.
    QList<pugi::xml_node> Files() const;
    // The first File the tree shows whose Dest equals the key exactly; empty when there is none.
    pugi::xml_node FindByDest(const QString& dest, bool disableCoreUpdate) const;

    // The nodes of the tree in the order they are added; each key once. With
    // core updates off the program's own entries (AppEXE) are not shown.
    QList<PackageNode> PackageTree(const pugi::xml_node& settings, bool disableCoreUpdate) const;
    PackageOffer Offer(const QString& key, bool bold, const pugi::xml_node& settings, bool disableCoreUpdate) const;

private:
    // Entries without a Dest or a Type are never shown.
    static bool Shown(const pugi::xml_node& file, bool disableCoreUpdate);

    pugi::xml_document m_document;
};

// True when the listed version of the file is newer than the installed one;
// fills the version texts that were compared.
bool PackNeedsUpdate(const pugi::xml_node& file, const pugi::xml_node& settings, QString& strOldVer,
                     QString& strNewVer);

// The installed version of the package, "" when it is not installed or has none.
QString GetPackVersion(const pugi::xml_node& settings, const QString& strUUID);
