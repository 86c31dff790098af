#include "clsXMLSaveHandler.h"

#include "RaisedError.h"

#include <QSaveFile>

#include <sstream>
#include <sys/stat.h>

bool clsXMLSaveHandler::HandleXMLSave(const pugi::xml_document& document, const QString& fileName) const
{
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string bytes = text.str();

    // A crash or a full disk must never leave half a settings file behind:
    // the next start would offer to delete every setting.
    QSaveFile file(fileName);
    const bool written = file.open(QIODevice::WriteOnly) && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) == 0 &&
                         file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit();
    if (!written)
        throw RaisedError(RuntimeError::PathFileAccessError, QStringLiteral("clsXMLSaveHandler"),
                          QStringLiteral("Quorvel could not write the file %1: %2").arg(fileName, file.errorString()));
    return true;
}
