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
        for (const PackageNode& node : list.PackageTree(settings, disableCoreUpdate)) {
            // Each key once, and each node hangs under a node already in the tree.
            fuzz::Require(!node.key.isEmpty());
            fuzz::Require(!keys.contains(node.key));
            fuzz::Require(node.parentKey.isEmpty() || keys.contains(node.parentKey));
            fuzz::Require(node.key == node.parentKey + node.text ||
                          node.key == node.parentKey + node.text + QLatin1Char('\\'));
            keys.insert(node.key);
            fuzz::Require(node.package || !node.bold);

            const PackageOffer offer = list.Offer(node.key, node.bold, settings, disableCoreUpdate);
            fuzz::Require(!offer.caption.isEmpty());
            if (!node.package)
                continue;
            // A package's node stands for a listed File the tree shows.
            const pugi::xml_node file = list.FindByDest(node.key, disableCoreUpdate);
            fuzz::Require(file && file.attribute("Dest") && file.attribute("Type"));
            fuzz::Require(!disableCoreUpdate || std::strcmp(file.attribute("Type").value(), "AppEXE") != 0);
            fuzz::Require(offer.isPackage);
        }
    }
    return 0;
}
