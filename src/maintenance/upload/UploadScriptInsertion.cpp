#include "maintenance/upload/UploadScriptInsertion.h"

#include "core/FileFunctions.h"
#include "documents/DocumentResources.h"
#include "platform/MessageBox.h"

namespace UploadScriptInsertion {

QString ResourceReference(const QString& name) { return QStringLiteral("<RESOURCE \"") + name + QStringLiteral("\">"); }

QString FileReference(const QString& path) { return QStringLiteral("<FILE \"") + path + QStringLiteral("\">"); }

QString AddAsResource(DocumentResources& resources, const QByteArray& bytes, const QString& path)
{
    // The name the document keeps the file under: a new one, or the stored copy's.
    QString name = mdlFileFunctions::RemovePath(path);
    QString key;
    const int32_t result = resources.EasyAddResourceByDataByt(bytes, name, path, key);
    switch (result) {
    case DocumentResources::ResAdded:
        platform::MsgBox(QStringLiteral("The resource \"") + name + QStringLiteral("\" was added to the collection."));
        return ResourceReference(name);
    case DocumentResources::ResSameDataExists:
        platform::MsgBox(QStringLiteral("An exact duplicate of this resource already exists in this collection.\r\nA "
                                        "reference to that resource was inserted instead of creating a new one."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
        return ResourceReference(name);
    default:
        platform::MsgBox(DocumentResources::GetAddErrorText(result));
        return QString();
    }
}

} // namespace UploadScriptInsertion
