#pragma once
// Adds resources to a document's stored files: from a file, from bytes or
// from another document's record, refusing equal data and making names unique.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class clsSingleStoredFileByt;
class clsStoredFilesByt;

class DocumentResources {
public:
    // Results of the add operations.
    enum enuResError : int32_t {
        ResAdded = 0,
        ResSameDataExists = 1,
        ResNoUniqueName = -2,
        ResFileNotFound = -3,
        ResFileNotLoaded = -5,
    };

    // changed runs after every addition; the container is not owned.
    DocumentResources(clsStoredFilesByt& files, std::function<void()> changed)
        : m_files(files),
          m_changed(std::move(changed))
    {
    }

    // Adds the whole file. An empty strName becomes the file's name without its
    // folder, an empty strOriginalFileName the full name. A file that cannot be
    // read, or holds nothing, is not loaded.
    [[nodiscard]] int32_t EasyAddResourceByFilename(const QString& strFileName, const QString& strName,
                                                    QString& strResultingPersonalKey,
                                                    const QString& strOriginalFileName = QString());
    // Adds the bytes compressed under strWorkingName made unique. With equal
    // data present nothing is added: the key and name are that file's.
    [[nodiscard]] int32_t EasyAddResourceByDataByt(const QByteArray& bytData, QString& strWorkingName,
                                                   const QString& strOriginalFileName,
                                                   QString& strResultingPersonalKey);
    // Makes the record itself one of this document's files, renamed when its
    // name is taken.
    [[nodiscard]] int32_t EasyAddResourceBySingleStoredFile(const std::shared_ptr<clsSingleStoredFileByt>& objFile,
                                                            bool bolDuplicateOkay, QString& strResultingPersonalKey);

    static QString GetAddErrorText(int32_t enuResError);

    // How many names the "Insert Resource" submenu lists before "More...".
    static constexpr qsizetype ListedNames = 10;
    // The "Insert Resource" entries for the names: at most ten, then "More...".
    static QStringList InsertResourceCaptions(const QStringList& names);
    static QString MoreCaption() { return QStringLiteral("More..."); }
    // The script line that uses a resource, with its line break.
    static QString ResourceCommand(const QString& name);

private:
    // Files the record under a new personal key of the selected collection and selects it.
    void Complete(const std::shared_ptr<clsSingleStoredFileByt>& file, const QString& personalKey);

    clsStoredFilesByt& m_files;
    std::function<void()> m_changed;
};
