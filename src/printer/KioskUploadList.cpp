#include "printer/KioskUploadList.h"

#include "core/FileFunctions.h"
#include "documents/clsStoredFilesByt.h"

namespace KioskUploadList {

QList<Entry> LoadFileListBranch(const pugi::xml_document& settings, const QString& typeKey, clsStoredFilesByt& list)
{
    QList<Entry> entries;
    const QByteArray path = "/Quorvel/quorvelfilelist/" + typeKey.toUtf8() + "/File";
    list.SetCollectionKey(typeKey);
    for (const pugi::xpath_node& selected : settings.select_nodes(path.constData())) {
        const pugi::xml_node element = selected.node();
        const pugi::xml_attribute displayName = element.attribute("Display_Name");
        if (!displayName)
            continue;
        QString collectionKey;
        QString personalKey = clsStoredFilesByt::GetUniqueKey();
        list.CreateStoredFile(collectionKey, personalKey);
        const auto record = list.WorkingObject();
        const QString fileName = QString::fromUtf8(element.child_value());
        const QString description = QString::fromUtf8(displayName.value());
        record->SetOriginalFileName(fileName);
        record->SetDescription(description);
        list.FileComplete();
        const QString title = mdlFileFunctions::RemovePath(fileName);
        entries.append({personalKey, title == description ? description : description + " (" + title + ')',
                        FileTypeImageIndex(typeKey)});
    }
    return entries;
}

int32_t FileTypeImageIndex(const QString& type)
{
    if (type == QStringLiteral("HVF") || type == QStringLiteral("fonts"))
        return 7;
    if (type == QStringLiteral("HVL") || type == QStringLiteral("logotype"))
        return 8;
    if (type == QStringLiteral("BIN") || type == QStringLiteral("firmware"))
        return 3;
    if (type == QStringLiteral("HWT"))
        return 12;
    return 9;
}

QString PrinterFileDisplayName(const clsSingleStoredFileByt& file)
{
    if (!file.Name().isEmpty())
        return file.Name();
    static const QList<std::pair<QString, QString>> kUnnamed = {
        {QStringLiteral("HWT"), QStringLiteral("Hardware Tags")},
        {QStringLiteral("PRM"), QStringLiteral("Parameters")},
        {QStringLiteral("CTR"), QStringLiteral("Unnamed Counter")},
        {QStringLiteral("PRO"), QStringLiteral("Unnamed Profile")},
        {QStringLiteral("TPM"), QStringLiteral("Tray Parameters")},
        {QStringLiteral("HVF"), QStringLiteral("Unnamed Logotype")},
        {QStringLiteral("HVL"), QStringLiteral("Unnamed Logotype")},
    };
    for (const auto& [type, text] : kUnnamed)
        if (file.FileType() == type)
            return text;
    return QString();
}

QString FileSizeText(int32_t size)
{
    return size != 0 ? QStringLiteral(" (%1 bytes)").arg(size) : QStringLiteral(" (size unknown)");
}

QList<Entry> PrinterDirectoryEntries(const clsStoredFilesByt& files)
{
    QList<Entry> entries;
    const auto all = files.NewEnum();
    const QString fonts = QStringLiteral("HVF");
    const QString logotypes = QStringLiteral("HVL");
    for (const QString& pass : {fonts, logotypes, QString()})
        for (const auto& file : all) {
            const QString type = file->FileType();
            const bool named = pass.isEmpty() ? type != fonts && type != logotypes : type == pass;
            if (!named)
                continue;
            const QString name = pass.isEmpty() ? PrinterFileDisplayName(*file) : file->Name();
            entries.append(
                {file->PersonalKey(), name + FileSizeText(file->GeneralLongValue()), FileTypeImageIndex(type)});
        }
    return entries;
}

} // namespace KioskUploadList
