#include "UpdateList.h"

#include "core/UpdateCheck.h"

#include <QSet>

#include <cstring>

namespace {
QString Attribute(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}
} // namespace

bool UpdateList::Load(const QByteArray& text, QString& reason, int& line)
{
    // A list that does not parse leaves the last one in place.
    pugi::xml_document parsedList;
    const pugi::xml_parse_result parsed = parsedList.load_buffer(text.constData(), size_t(text.size()));
    if (parsed) {
        m_document.reset(parsedList);
        return true;
    }
    reason = QString::fromUtf8(parsed.description());
    const qsizetype offset = qBound(qsizetype(0), qsizetype(parsed.offset), text.size());
    line = int(text.left(offset).count('\n')) + 1;
    return false;
}

QList<pugi::xml_node> UpdateList::Files() const
{
    QList<pugi::xml_node> files;
    for (pugi::xml_node file : m_document.child("Quorvel").child("quorvelupdatelist").children("File"))
        files.append(file);
    return files;
}

bool UpdateList::Shown(const pugi::xml_node& file, bool disableCoreUpdate)
{
    return file.attribute("Dest") && file.attribute("Type") &&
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
    QSet<QString> keys;
    for (const pugi::xml_node& file : Files()) {
        if (!Shown(file, disableCoreUpdate))
            continue;
        QString oldVer;
        QString newVer;
        const bool bold = !mdlUpdChk::FindInstalledPackage(settings, Attribute(file, "UUID")) ||
                          PackNeedsUpdate(file, settings, oldVer, newVer);
        const QString dest = Attribute(file, "Dest");
        qsizetype p = 0;
        qsizetype last = -1;
        while (p < dest.size()) {
            const qsizetype slash = dest.indexOf(QLatin1Char('\\'), p);
            const qsizetype e = slash < 0 ? dest.size() : slash + 1;
            const QString key = dest.left(e);
            if (!keys.contains(key)) {
                keys.insert(key);
                nodes.append(PackageNode{key, dest.mid(p, (slash < 0 ? e : e - 1) - p), dest.left(p), false, false});
                last = nodes.size() - 1;
            } else {
                last = -1;
            }
            p = e;
        }
        // A Dest listed twice, or one ending in "\", adds no package node of its own.
        if (last >= 0 && nodes[last].key == dest) {
            nodes[last].package = true;
            nodes[last].bold = bold;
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
