#include "UpdateList.h"

#include "core/TextExcerpt.h"
#include "core/UpdateCheck.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>
#include <utility>

namespace {
QString Attribute(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

// The line, counted from 1, that holds the byte at offset.
int LineAt(const QByteArray& text, ptrdiff_t offset)
{
    return int(QByteArrayView(text).first(qBound(qsizetype(0), qsizetype(offset), text.size())).count('\n')) + 1;
}

// The levels the tree makes of a Dest: one for each "\", and one for a name after the last.
qsizetype Levels(std::string_view dest)
{
    return qsizetype(std::count(dest.begin(), dest.end(), '\\')) + (dest.empty() || dest.back() == '\\' ? 0 : 1);
}

// Looks the entries over for what the tree cannot take: entries placed
// deeper than a path can be, and every entry from the one whose levels pass
// the tree's total on. taken: how many entries the tree may take, -1 for all.
// Names what is left out; empty when nothing is.
QString LeaveOut(const pugi::xml_document& list, const QByteArray& text, qsizetype& taken)
{
    qsizetype deep = 0;
    int deepLine = 0;
    QString deepDest;
    qsizetype levels = 0;
    int cutLine = 0;
    taken = -1;
    qsizetype index = 0;
    for (const pugi::xml_node file : list.child("Quorvel").child("quorvelupdatelist").children("File")) {
        const char* const dest = file.attribute("Dest").value();
        const qsizetype count = Levels(dest);
        if (count > UpdateList::kMaxDestLevels) {
            if (deep++ == 0) {
                deepLine = LineAt(text, file.offset_debug());
                // A Dest separates its folders by backslashes: they stand single, as the list has them.
                deepDest = mdlGeneral::TextExcerpt(QByteArray::fromRawData(dest, qsizetype(std::strlen(dest))), 0)
                               .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            }
        } else if (file.attribute("Type") && (levels += count) > UpdateList::kMaxTreeLevels) {
            taken = index;
            cutLine = LineAt(text, file.offset_debug());
            break;
        }
        ++index;
    }
    QStringList told;
    if (deep == 1)
        told.append(QStringLiteral("The entry at line %1 of the package data, Dest \"%2\", is placed deeper than %3 "
                                   "levels, more than any path can hold, and is left out.")
                        .arg(QString::number(deepLine), deepDest, QString::number(UpdateList::kMaxDestLevels)));
    else if (deep > 1)
        told.append(QStringLiteral("%1 entries of the package data are placed deeper than %2 levels, more than any "
                                   "path can hold, and are left out. The first is at line %3, Dest \"%4\".")
                        .arg(QString::number(deep), QString::number(UpdateList::kMaxDestLevels),
                             QString::number(deepLine), deepDest));
    if (taken >= 0)
        told.append(QStringLiteral("The entries of the package data bring more than %1 levels together, more than "
                                   "the list takes; the entries from line %2 on are left out.")
                        .arg(QString::number(UpdateList::kMaxTreeLevels), QString::number(cutLine)));
    return told.join(QStringLiteral("\r\n\r\n"));
}
} // namespace

QString PackageNode::Text() const { return level.endsWith(QLatin1Char('\\')) ? level.chopped(1) : level; }

QString PackageKey(const QList<PackageNode>& nodes, qsizetype index)
{
    QList<qsizetype> ancestry;
    for (qsizetype at = index; at >= 0; at = nodes[at].parent)
        ancestry.append(at);
    QString key;
    for (auto at = ancestry.crbegin(); at != ancestry.crend(); ++at)
        key += nodes[*at].level;
    return key;
}

QList<qsizetype> NodesOpenedAtFirst(const QList<PackageNode>& nodes, qsizetype maxRows)
{
    // A parent stands before its children in the list: one pass gives each node its depth.
    QList<qsizetype> depth(nodes.size(), 0);
    QList<qsizetype> children(nodes.size(), 0);
    qsizetype rows = 0;
    for (qsizetype at = 0; at < nodes.size(); ++at) {
        const qsizetype parent = nodes[at].parent;
        if (parent < 0) {
            ++rows;
        } else {
            depth[at] = depth[parent] + 1;
            ++children[parent];
        }
    }
    QList<qsizetype> byLevel(nodes.size());
    std::iota(byLevel.begin(), byLevel.end(), qsizetype(0));
    std::stable_sort(byLevel.begin(), byLevel.end(),
                     [&depth](qsizetype a, qsizetype b) { return depth[a] < depth[b]; });
    QList<bool> open(nodes.size(), false);
    QList<qsizetype> opened;
    for (const qsizetype at : std::as_const(byLevel)) {
        const qsizetype parent = nodes[at].parent;
        const bool shown = parent < 0 || open[parent];
        if (!shown || children[at] == 0 || rows + children[at] > maxRows)
            continue;
        open[at] = true;
        rows += children[at];
        opened.append(at);
    }
    return opened;
}

bool UpdateList::Load(const QByteArray& text, QString& reason, int& line)
{
    // A list that does not parse leaves the last one in place.
    pugi::xml_document parsedList;
    const pugi::xml_parse_result parsed = parsedList.load_buffer(text.constData(), size_t(text.size()));
    if (parsed) {
        m_refused = LeaveOut(parsedList, text, m_taken);
        m_document = std::move(parsedList);
        return true;
    }
    reason = QString::fromUtf8(parsed.description());
    line = LineAt(text, parsed.offset);
    return false;
}

QList<pugi::xml_node> UpdateList::Files() const
{
    QList<pugi::xml_node> files;
    for (pugi::xml_node file : m_document.child("Quorvel").child("quorvelupdatelist").children("File")) {
        if (files.size() == m_taken)
            break;
        files.append(file);
    }
    return files;
}

bool UpdateList::Shown(const pugi::xml_node& file, bool disableCoreUpdate)
{
    return file.attribute("Dest") && file.attribute("Type") &&
           Levels(file.attribute("Dest").value()) <= kMaxDestLevels &&
           !(disableCoreUpdate && std::strcmp(file.attribute("Type").value(), "AppEXE") == 0);
}

pugi::xml_node UpdateList::FindByDest(const QString& dest, bool disableCoreUpdate) const
{
    // Compared as the tree's decoded text, so that a Dest that is not valid UTF-8 still finds its entry; an
    // entry the tree does not show never stands for a node.
    for (const pugi::xml_node& file : Files())
        if (Shown(file, disableCoreUpdate) && Attribute(file, "Dest") == dest)
            return file;
    return {};
}

QList<PackageNode> UpdateList::PackageTree(const pugi::xml_node& settings, bool disableCoreUpdate) const
{
    QList<PackageNode> nodes;
    // A node is known by its parent and its level, which name it as its key would.
    QHash<std::pair<qsizetype, QString>, qsizetype> placed;
    for (const pugi::xml_node& file : Files()) {
        if (!Shown(file, disableCoreUpdate))
            continue;
        QString oldVer;
        QString newVer;
        const bool bold = !mdlUpdChk::FindInstalledPackage(settings, Attribute(file, "UUID")) ||
                          PackNeedsUpdate(file, settings, oldVer, newVer);
        const QString dest = Attribute(file, "Dest");
        qsizetype parent = -1;
        bool added = false;
        for (qsizetype p = 0; p < dest.size();) {
            const qsizetype slash = dest.indexOf(QLatin1Char('\\'), p);
            const qsizetype e = slash < 0 ? dest.size() : slash + 1;
            const std::pair<qsizetype, QString> node{parent, dest.mid(p, e - p)};
            const auto known = placed.constFind(node);
            added = known == placed.cend();
            if (added) {
                placed.insert(node, nodes.size());
                nodes.append(PackageNode{node.second, parent});
                parent = nodes.size() - 1;
            } else {
                parent = known.value();
            }
            p = e;
        }
        // Only a Dest whose last level is new to the tree has a package node of its own.
        if (added) {
            nodes.last().package = true;
            nodes.last().bold = bold;
        }
    }
    return nodes;
}

PackageOffer UpdateList::Offer(const QString& key, bool bold, const pugi::xml_node& settings,
                               bool disableCoreUpdate) const
{
    PackageOffer offer;
    const pugi::xml_node file = FindByDest(key, disableCoreUpdate);
    if (!file) {
        offer.caption = UpdateCaptions::kIdle;
        return offer;
    }
    offer.isPackage = true;
    offer.keepDescription = !file.attribute("Desc");
    offer.description = Attribute(file, "Desc");
    offer.buttonEnabled = std::strcmp(file.attribute("Type").value(), "DescOnly") != 0;
    if (!bold) {
        offer.caption = UpdateCaptions::kUninstall;
        offer.note = QStringLiteral("This package is already installed on this system. Click the button below to "
                                    "remove it.");
        return offer;
    }
    QString oldVer;
    QString newVer;
    if (!PackNeedsUpdate(file, settings, oldVer, newVer)) {
        offer.caption = UpdateCaptions::kInstall;
        return offer;
    }
    offer.caption = QStringLiteral("Uninstall Version %1 and install version %2.").arg(oldVer, newVer);
    offer.note = QStringLiteral("A new version of this package is available. Click the button below to update this "
                                "package.");
    return offer;
}

bool PackNeedsUpdate(const pugi::xml_node& file, const pugi::xml_node& settings, QString& strOldVer, QString& strNewVer)
{
    if (!file.attribute("Ver"))
        return false;
    strNewVer = Attribute(file, "Ver");
    const pugi::xml_node installed = mdlUpdChk::FindInstalledPackage(settings, Attribute(file, "UUID"));
    if (!installed || !installed.attribute("Ver"))
        return false;
    strOldVer = Attribute(installed, "Ver");
    return mdlUpdChk::PackageVersion::Parse(strNewVer).IsNewerThan(mdlUpdChk::PackageVersion::Parse(strOldVer));
}

QString GetPackVersion(const pugi::xml_node& settings, const QString& strUUID)
{
    return Attribute(mdlUpdChk::FindInstalledPackage(settings, strUUID), "Ver");
}
