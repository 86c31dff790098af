#include "DocumentResources.h"
#include "documents/DocumentBounds.h"

#include "core/FileFunctions.h"
#include "core/GeneralUtilities.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"

int32_t DocumentResources::EasyAddResourceByFilename(const QString& strFileName, const QString& strName,
                                                     QString& strResultingPersonalKey,
                                                     const QString& strOriginalFileName)
{
    if (!mdlFileFunctions::FileExists(strFileName))
        return ResFileNotFound;
    int32_t size = -1;
    const QByteArray bytes = mdlFileFunctions::LoadFileWithProgress(strFileName, kLargestStoredFileBytes, size, true,
                                                                    mdlFileFunctions::kLoadBlockSize);
    if (bytes.isEmpty())
        return ResFileNotLoaded;
    QString name = strName.isEmpty() ? mdlFileFunctions::RemovePath(strFileName) : strName;
    const QString original = strOriginalFileName.isEmpty() ? strFileName : strOriginalFileName;
    return EasyAddResourceByDataByt(bytes, name, original, strResultingPersonalKey);
}

int32_t DocumentResources::EasyAddResourceByDataByt(const QByteArray& bytData, QString& strWorkingName,
                                                    const QString& strOriginalFileName,
                                                    QString& strResultingPersonalKey)
{
    if (m_files.SelectFirstOccuranceByData(bytData, false)) {
        strResultingPersonalKey = m_files.PersonalKey();
        strWorkingName = m_files.SelectedObjectName();
        return ResSameDataExists;
    }
    if (!m_files.BuildUniqueName(strWorkingName))
        return ResNoUniqueName;
    auto file = std::make_shared<clsSingleStoredFileByt>();
    file->SetOriginalFileName(strOriginalFileName);
    file->SetName(strWorkingName);
    file->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
    file->SetUncompressedData(bytData);
    strResultingPersonalKey = mdlGeneral::GetGUID();
    Complete(file, strResultingPersonalKey);
    return ResAdded;
}

int32_t DocumentResources::EasyAddResourceBySingleStoredFile(const std::shared_ptr<clsSingleStoredFileByt>& objFile,
                                                             bool bolDuplicateOkay, QString& strResultingPersonalKey)
{
    if (!bolDuplicateOkay &&
        m_files.SelectFirstOccuranceByData(objFile->GetData(),
                                           objFile->CompressionFormat() == clsSingleStoredFileByt::FormatCompressed)) {
        strResultingPersonalKey = m_files.PersonalKey();
        return ResSameDataExists;
    }
    QString name = objFile->Name();
    if (!m_files.BuildUniqueName(name))
        return ResNoUniqueName;
    objFile->SetName(name);
    strResultingPersonalKey = clsStoredFilesByt::GetUniqueKey();
    Complete(objFile, strResultingPersonalKey);
    return ResAdded;
}

void DocumentResources::Complete(const std::shared_ptr<clsSingleStoredFileByt>& file, const QString& personalKey)
{
    QString collectionKey;
    QString key = personalKey;
    m_files.CreateStoredFile(collectionKey, key);
    file->SetPersonalKey(key);
    file->SetCollectionKey(m_files.CollectionKey());
    m_files.SetWorkingObject(file);
    m_files.FileComplete();
    m_files.SetPersonalKey(key);
    m_changed();
}

QString DocumentResources::GetAddErrorText(int32_t enuResError)
{
    switch (enuResError) {
    case ResAdded:
        return QStringLiteral("The operation completed successfully.");
    case ResSameDataExists:
        return QStringLiteral("A resource with the exact same data already exists in the collection.");
    case ResNoUniqueName:
        return QStringLiteral("Quorvel could not create a suitable name for the resource.");
    case ResFileNotFound:
        return QStringLiteral("The specified file could not be found.");
    default:
        return QStringLiteral("Unknown Error Number ") + QString::number(enuResError) + QLatin1Char('.');
    }
}

QStringList DocumentResources::InsertResourceCaptions(const QStringList& names)
{
    QStringList captions = names.first(std::min(names.size(), ListedNames));
    if (names.size() > ListedNames)
        captions.append(MoreCaption());
    return captions;
}

QString DocumentResources::ResourceCommand(const QString& name)
{
    return QStringLiteral("<RESOURCE \"") + name + QStringLiteral("\">\r\n");
}
