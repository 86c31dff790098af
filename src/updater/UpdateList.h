#pragma once
// The update list of the server: its packages, the tree they are shown in,
// and what a selected package offers to do against the installed packages.

#include <QByteArray>
#include <QList>
#include <QString>

#include <pugixml.hpp>

#include <climits>

namespace UpdateCaptions {
inline const QString kNoList = QStringLiteral("Download Package and Update List");
inline const QString kIdle = QStringLiteral("Select an Item From the Above List to Install or Remove");
inline const QString kUninstall = QStringLiteral("Uninstall the Selected Package");
inline const QString kInstall = QStringLiteral("Download and Install Selected Package");
inline const QString kUpdatePrefix = QStringLiteral("Uninstall Version");
} // namespace UpdateCaptions

// One node of the package tree: a category level or a package's own node.
struct PackageNode {
    // The level's name with the "\" that ends it, where one does.
    QString level;
    // The parent's place in the tree's node list; -1 for a top-level node.
    qsizetype parent = -1;
    // Set on a package's own node only.
    bool package = false;
    // Can be installed or updated.
    bool bold = false;

    // The level's name as the tree shows it.
    QString Text() const;
};

// The key of the node at index: the Dest text up to and including the "\" that
// ends its level, the whole Dest for the last level. Made on demand, since a
// key kept for every level would hold a deep Dest once for each of its levels.
QString PackageKey(const QList<PackageNode>& nodes, qsizetype index);

// The nodes the tree opens when it is filled: level by level, each node whose
// children still fit within maxRows shown rows. The rows a view lays out cost
// it memory it never checks, so a long list opens only as far as that bound;
// its user opens the rest a node at a time.
QList<qsizetype> NodesOpenedAtFirst(const QList<PackageNode>& nodes, qsizetype maxRows);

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
    // No path the system can hold has more levels: each level takes a name and
    // a separator. A Dest placed deeper names no real place.
    static constexpr qsizetype kMaxDestLevels = PATH_MAX / 2;
    // The most levels the entries of a list may bring to the tree together: far
    // more than any real list holds, while each place costs the window some
    // hundreds of bytes and some microseconds.
    static constexpr qsizetype kMaxTreeLevels = 65536;

    // False with the parser's reason and line when the text is no XML document.
    // An entry whose Dest has more than kMaxDestLevels levels is left out, and
    // so is every entry from the one whose levels pass kMaxTreeLevels on.
    [[nodiscard]] bool Load(const QByteArray& text, QString& reason, int& line);
    // Names what the last Load left out; empty when it left out nothing.
    const QString& Refused() const { return m_refused; }

    // The File entries taken, in document order.
    QList<pugi::xml_node> Files() const;
    // The first File the tree shows whose Dest equals the key exactly; empty when there is none.
    pugi::xml_node FindByDest(const QString& dest, bool disableCoreUpdate) const;

    // The nodes of the tree in the order they are added; each key once. With
    // core updates off the program's own entries (AppEXE) are not shown.
    QList<PackageNode> PackageTree(const pugi::xml_node& settings, bool disableCoreUpdate) const;
    PackageOffer Offer(const QString& key, bool bold, const pugi::xml_node& settings, bool disableCoreUpdate) const;

private:
    // Entries without a Dest or a Type, or placed too deep, are never shown.
    static bool Shown(const pugi::xml_node& file, bool disableCoreUpdate);

    pugi::xml_document m_document;
    // How many File entries are taken; -1 for all.
    qsizetype m_taken = -1;
    QString m_refused;
};

// True when the listed version of the file is newer than the installed one;
// fills the version texts that were compared.
bool PackNeedsUpdate(const pugi::xml_node& file, const pugi::xml_node& settings, QString& strOldVer,
                     QString& strNewVer);

// The installed version of the package, "" when it is not installed or has none.
QString GetPackVersion(const pugi::xml_node& settings, const QString& strUUID);
