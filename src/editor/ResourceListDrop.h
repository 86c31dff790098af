#pragma once
// What a drop on a document's resource list adds: dragged text, dropped files
// or attachments, each made a resource, with the messages for those that fail.

#include <QString>
#include <QStringList>

class DocumentResources;
class QMimeData;

namespace ResourceListDrop {

// The name a dragged text is stored under, made unique when it is taken.
inline QString DraggedTextName() { return QStringLiteral("Dragged Text"); }

// Adds what the drop holds; the personal keys of the resources added, in order.
QStringList AddDropped(const QMimeData& data, DocumentResources& resources);

// The name an export proposes for a resource's original file: its last part,
// and nothing when that names a folder.
QString ExportProposal(const QString& originalFileName);

} // namespace ResourceListDrop
