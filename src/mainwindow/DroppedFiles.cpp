#include "mainwindow/DroppedFiles.h"

#include "documents/SaveLoadTypes.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/clsDragDropAttachment.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Whether a format of the capability (of that format id, when one is given) has a file pattern the name fits.
bool Matches(clsSaveLoadManager& manager, int32_t capability, const QString& fileName,
             const QString& formatId = QString())
{
    for (const SaveLoadRegistration& registration : manager.Collection(capability).Items())
        if (registration && (formatId.isEmpty() || registration->strFormatID == formatId) &&
            QDir::match(registration->strFilter.split(QLatin1Char(';')), fileName))
            return true;
    return false;
}
} // namespace

bool DroppedFiles::Offers(const QMimeData& data)
{
    if (!clsDragDropAttachment::LocalFiles(data).isEmpty())
        return true;
    clsDragDropAttachment attachments;
    attachments.SetSource(&data);
    return attachments.Count() > 0;
}

DroppedFiles::Kind DroppedFiles::KindOf(clsSaveLoadManager& manager, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (Matches(manager, CapabilityOpenWorkspace, name))
        return Kind::Workspace;
    if (Matches(manager, CapabilityOpen, name))
        return Kind::Document;
    return Matches(manager, CapabilityImport, name, QStringLiteral("TXTFile")) ? Kind::Text : Kind::Other;
}

DroppedFiles::DroppedFiles(const QMimeData& data)
{
    for (const QString& path : clsDragDropAttachment::LocalFiles(data))
        m_items.append({path, path, false});
    if (!m_items.isEmpty() || !m_folder.isValid())
        return;
    clsDragDropAttachment attachments;
    attachments.SetSource(&data);
    for (int32_t i = 0; i < attachments.Count(); ++i) {
        // The sender names the item: only its last part is taken, never a way out of the folder.
        const QString name = QFileInfo(attachments.Filename(i)).fileName();
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // A folder per item: two items of one name stay two files.
        const QString folder = m_folder.filePath(QString::number(i));
        const QString path = folder + QLatin1Char('/') + name;
        bool saved = QDir().mkpath(folder);
        if (saved)
            attachments.SaveAttachment(i, path, saved);
        if (saved)
            m_items.append({path, name, true});
    }
}
