#include "ResourceListDrop.h"

#include "core/FileFunctions.h"
#include "documents/DocumentResources.h"
#include "editor/clsDragDropAttachment.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"

#include <QMimeData>

namespace ResourceListDrop {

namespace {

void ReportFailures(const QString& heading, const QString& failures)
{
    if (!failures.isEmpty())
        platform::MsgBox(heading + QStringLiteral("\r\n\r\n") + failures);
}

} // namespace

QStringList AddDropped(const QMimeData& data, DocumentResources& resources)
{
    QStringList added;
    QString failures;
    QString key;
    // File managers offer the paths as text too: files come first.
    if (const QStringList files = clsDragDropAttachment::LocalFiles(data); !files.isEmpty()) {
        for (const QString& path : files) {
            if (resources.EasyAddResourceByFilename(path, QString(), key) == DocumentResources::ResAdded)
                added.append(key);
            else
                failures += path + QStringLiteral("\r\n");
        }
        ReportFailures(QStringLiteral("The following files could not be imported due to errors:"), failures);
        return added;
    }
    if (data.hasText()) {
        const QString text = data.text();
        if (text.isEmpty())
            return added;
        QString name = DraggedTextName();
        if (resources.EasyAddResourceByDataByt(platform::ToCp1252(text), name, QString(), key) ==
            DocumentResources::ResAdded)
            added.append(key);
        else
            platform::MsgBox(QStringLiteral("A resource could not be created from the dragged text."));
        return added;
    }
    clsDragDropAttachment attachments;
    attachments.SetSource(&data);
    for (int32_t i = 0; i < attachments.Count(); ++i) {
        const QString name = attachments.Filename(i);
        bool success = false;
        const QByteArray bytes = attachments.Attachment(i, success);
        if (!success) {
            platform::MsgBox(QStringLiteral("The file stream '") + name +
                             QStringLiteral("' did not provide a stream type that Quorvel knows how to use. You "
                                            "cannot drag this file into Quorvel."));
            break;
        }
        QString resourceName = mdlFileFunctions::RemovePath(name);
        if (resources.EasyAddResourceByDataByt(bytes, resourceName, name, key) == DocumentResources::ResAdded)
            added.append(key);
        else
            failures += name + QStringLiteral("\r\n");
    }
    ReportFailures(QStringLiteral("The following dragged object could not be imported due to errors:"), failures);
    return added;
}

QString ExportProposal(const QString& originalFileName)
{
    const QString name = mdlFileFunctions::RemovePath(originalFileName);
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

} // namespace ResourceListDrop
