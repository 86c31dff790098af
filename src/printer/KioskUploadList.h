#pragma once
// What the kiosk upload window lists: the program's upload file list from the
// settings document and the printer's file directory, as tree entries.

#include <pugixml.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class clsSingleStoredFileByt;
class clsStoredFilesByt;

namespace KioskUploadList {

// The program list's type keys, in the order of their branches.
inline const QStringList kTypeKeys = {QStringLiteral("firmware"), QStringLiteral("fonts"), QStringLiteral("logotype"),
                                      QStringLiteral("rawdata")};

struct Entry {
    QString key;
    QString text;
    int32_t image = 0;
};

// Adds a record to the list under the type key for every listed file that has
// a display name, and answers the tree entries for them in list order.
QList<Entry> LoadFileListBranch(const pugi::xml_document& settings, const QString& typeKey, clsStoredFilesByt& list);

// The tree image of a printer file type or a program list type key.
int32_t FileTypeImageIndex(const QString& type);
// The name a printer file is shown under when its listing gave none.
QString PrinterFileDisplayName(const clsSingleStoredFileByt& file);
// " (n bytes)", or " (size unknown)" for 0.
QString FileSizeText(int32_t size);
// The printer's files: fonts first, then logotypes, then the rest, each in
// directory order.
QList<Entry> PrinterDirectoryEntries(const clsStoredFilesByt& files);

} // namespace KioskUploadList
