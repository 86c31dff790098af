// Feeds served update lists to their reader, and builds the package tree and
// every node's offer from them. The bytes after the first NUL, when there is
// one, are the settings with the installed packages the list is compared with.
#include "FuzzSupport.h"
#include "updater/UpdateList.h"

#include <QSet>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray listText = nul < 0 ? bytes : bytes.left(nul);
    pugi::xml_document settings;
    if (nul >= 0)
        (void)settings.load_buffer(bytes.constData() + nul + 1, size_t(bytes.size() - nul - 1));

    UpdateList list;
    QString reason;
    int line = 0;
    if (!list.Load(listText, reason, line)) {
        // A refusal says why and where, and leaves no list behind.
        fuzz::Require(!reason.isEmpty());
        fuzz::Require(line >= 1 && line <= listText.count('\n') + 1);
        fuzz::Require(list.Files().isEmpty());
        return 0;
    }

    for (const bool disableCoreUpdate : {false, true}) {
        QSet<QString> keys;
        const QList<PackageNode> nodes = list.PackageTree(settings, disableCoreUpdate);
        for (qsizetype index = 0; index < nodes.size(); ++index) {
            const PackageNode& node = nodes[index];
            // Each key once, and each node hangs under a node already in the tree.
            fuzz::Require(node.parent >= -1 && node.parent < index);
            const QString key = PackageKey(nodes, index);
            fuzz::Require(!key.isEmpty());
            fuzz::Require(!keys.contains(key));
            fuzz::Require(key == (node.parent < 0 ? QString() : PackageKey(nodes, node.parent)) + node.level);
            keys.insert(key);
            fuzz::Require(node.package || !node.bold);

            const PackageOffer offer = list.Offer(key, node.bold, settings, disableCoreUpdate);
            fuzz::Require(!offer.caption.isEmpty());
            if (!node.package)
                continue;
            // A package's node stands for a listed File the tree shows.
            const pugi::xml_node file = list.FindByDest(key, disableCoreUpdate);
            fuzz::Require(file && file.attribute("Dest") && file.attribute("Type"));
            fuzz::Require(!disableCoreUpdate || std::strcmp(file.attribute("Type").value(), "AppEXE") != 0);
            fuzz::Require(offer.isPackage);
        }
    }
    return 0;
}
