#include "clsXMLSaveHandler.h"

#include "RaisedError.h"
#include "platform/DurableFile.h"
#include "platform/FilePaths.h"

#include <sstream>

bool clsXMLSaveHandler::HandleXMLSave(const pugi::xml_document& document, const QString& fileName) const
{
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string bytes = text.str();

    // A crash or a full disk must never leave half a settings file behind:
    // the next start would offer to delete every setting.
    platform::DurableFile file(fileName);
    if (!file.Replace(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), platform::kPrivateFile))
        throw RaisedError(RuntimeError::PathFileAccessError, QStringLiteral("clsXMLSaveHandler"),
                          QStringLiteral("Quorvel could not write the file %1: %2").arg(fileName, file.Reason()));
    return true;
}
