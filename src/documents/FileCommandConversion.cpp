#include "FileCommandConversion.h"
#include "documents/DocumentBounds.h"

#include "core/FileFunctions.h"
#include "documents/SaveLoadForm.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "platform/MessageBox.h"

namespace FileCommandConversion {
namespace {

const QString kFile = QStringLiteral("<FILE");

// The closing text of a conversion.
QString Summary(int converted, int existing)
{
    if (converted == 0 && existing == 0)
        return QStringLiteral("There were no items requiring conversion in this script.");
    QString text = QStringLiteral("The operation was successful. ");
    if (converted != 0)
        text += QStringLiteral("%1 file(s) were converted to resources. ").arg(converted);
    if (existing != 0)
        text += QStringLiteral("%1 file %2 converted to existing resources.")
                    .arg(existing)
                    .arg(existing > 1 ? QStringLiteral("references were") : QStringLiteral("reference was"));
    return text;
}

} // namespace

int32_t ConvertFileCommandsToResources(SaveLoadForm* form)
{
    if (!form) {
        platform::MsgBox(QStringLiteral("You must have an edit form open to perform this operation."));
        return 0;
    }
    clsStoredFilesByt& files = *form->StoredFilesByt();
    QString text = form->txtEdit();
    int converted = 0;
    int existing = 0;
    int32_t result = 0;
    qsizetype from = 0;
    for (qsizetype p; (p = text.indexOf(kFile, from, Qt::CaseInsensitive)) >= 0;) {
        // A reference that is not replaced is passed over, so no place is searched twice.
        from = p + 1;
        const qsizetype q = text.indexOf(QLatin1Char('>'), p);
        const QString position = QString::number(p + 1);
        if (q < p + kFile.size() + 2) {
            platform::MsgBox(QStringLiteral("There is a malformed FILE command in the script at position %1. Please "
                                            "correct it and retry the process. The process may have already been "
                                            "partly completed.")
                                 .arg(position));
            result = -1;
            break;
        }
        const QString reference = text.mid(p + kFile.size() + 1, q - p - kFile.size() - 1);
        const QString fileName = QString(reference).remove(QLatin1Char('"'));
        if (!mdlFileFunctions::FileExists(fileName)) {
            platform::MsgBox(QStringLiteral("Quorvel cannot find the file %1 located in the script at position %2. "
                                            "Please repair or remove the file references and retry the process. The "
                                            "process may have already been partly completed.")
                                 .arg(fileName, position));
            result = -1;
            break;
        }
        // A file that exists but does not read has been reported by the load.
        int32_t size = -1;
        const QByteArray bytes = mdlFileFunctions::LoadFileWithProgress(fileName, kLargestStoredFileBytes, size, false,
                                                                        mdlFileFunctions::kLoadBlockSize);
        if (size < 0) {
            result = -1;
            break;
        }
        QString name;
        if (files.SelectFirstOccuranceByData(bytes, false)) {
            name = files.SelectedObjectName();
            ++existing;
        } else {
            auto record = std::make_shared<clsSingleStoredFileByt>();
            record->SetName(fileName);
            record->SetOriginalFileName(fileName);
            record->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
            record->SetUncompressedData(bytes);
            if (form->EasyAddResourceBySingleStoredFile(record, true) != 0) {
                platform::MsgBox(QStringLiteral("An error occurred trying to create the stored file resource. The "
                                                "process may have already been partly completed."));
                result = -1;
                break;
            }
            name = record->Name();
            ++converted;
        }
        text.replace(kFile + QLatin1Char(' ') + reference + QLatin1Char('>'),
                     QStringLiteral("<RESOURCE \"%1\">").arg(name), Qt::CaseInsensitive);
    }
    form->SetTxtEdit(text);
    form->SetChanged(true);
    platform::MsgBox(Summary(converted, existing));
    return result;
}

} // namespace FileCommandConversion
