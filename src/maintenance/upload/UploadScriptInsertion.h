#pragma once
// Puts an upload list's file into a script: as a resource of the script's
// document with a RESOURCE command, or as a FILE command naming it on disk.

#include <QByteArray>
#include <QString>

class DocumentResources;

namespace UploadScriptInsertion {

// The script commands, as inserted in place of the editor's selection.
QString ResourceReference(const QString& name);
QString FileReference(const QString& path);

// Stores the file's bytes among the document's resources (bytes already
// stored are referred to, not stored again) and tells the user what was done.
// The text to insert; empty when nothing is to be inserted.
QString AddAsResource(DocumentResources& resources, const QByteArray& bytes, const QString& path);

} // namespace UploadScriptInsertion
