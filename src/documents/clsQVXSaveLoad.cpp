#include "clsQVXSaveLoad.h"

#include "DocumentBounds.h"
#include "core/RaisedError.h"
#include "documents/ByteFields.h"
#include "documents/CompressedForm.h"
#include "documents/SaveLoadForm.h"
#include "documents/XmlDocumentFile.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"

#include <cstring>

namespace {

using XmlDocumentFile::AppendText;
using XmlDocumentFile::Text;

// A content error that stops the open; its text is the user's.
struct ContentStop {
    QString description;
};

QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// An odd last byte is no character and is dropped.
QString FromUtf16Le(const QByteArray& bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
    return text;
}

void AppendBinary(pugi::xml_node parent, const char* name, const QByteArray& bytes, const char* encoding)
{
    pugi::xml_node element = parent.append_child(name);
    XmlDocumentFile::SetBase64(element, bytes);
    if (!bytes.isEmpty())
        element.append_attribute("crc32") = XmlDocumentFile::Crc32Text(ByteFields::Crc32(bytes)).toUtf8().constData();
    element.append_attribute("length") = QByteArray::number(bytes.size()).constData();
    element.append_attribute("encoding") = encoding;
}

void AppendResource(pugi::xml_node resources, const clsSingleStoredFileByt& file)
{
    const QByteArray data = file.UncompressedData();
    // Data that no longer decompress would be saved as nothing.
    if (data.isEmpty() && file.DataLength() != 0)
        throw RaisedError(RuntimeError::InternalError, QStringLiteral("clsQVXSaveLoad"),
                          QStringLiteral("The data of resource '%1' could not be decompressed").arg(file.Name()));
    pugi::xml_node resource = resources.append_child("single_resource");
    resource.append_attribute("type") = "verbose";
    AppendText(resource, "name", file.Name());
    AppendText(resource, "description", file.Description());
    AppendText(resource, "original_file_name", file.OriginalFileName());
    AppendText(resource, "file_type", file.FileType());
    const int32_t format = file.CompressionFormat();
    AppendText(resource, "target_compression_format",
               format == clsSingleStoredFileByt::FormatPlain        ? QStringLiteral("uncompressed")
               : format == clsSingleStoredFileByt::FormatCompressed ? QStringLiteral("compressed")
                                                                    : QString());
    AppendText(resource, "general_long", QString::number(file.GeneralLongValue()));
    AppendBinary(resource, "general_byte_array", file.GeneralByteArray(), "binary");
    AppendBinary(resource, "uncompressed_data", data, "binary");
}

// A text as a Boolean: a number (not zero is true) or the words True and False.
bool BooleanValue(const QString& text)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return XmlDocumentFile::DoubleValue(word) != 0;
}

// Where a byte field's messages place it.
struct Field {
    const char* name;
    const char* encoding;
    QString where;
    QString missingEncoding;
};

Field ScriptField()
{
    return {"script_text", "utf-16", QStringLiteral("'script_text'"),
            QStringLiteral("The attribute 'encoding' is missing from 'script_text'. This attribute is required.")};
}

Field ResourceField(const char* name, const QString& resource)
{
    const QString field = QString::fromLatin1(name);
    const QString where = QStringLiteral("'%1' within resource '%2'").arg(field, resource);
    return {
        name, "binary", where,
        field == QLatin1String("compressed_data")
            ? QStringLiteral("The attribute 'encoding' is missing from 'compressed_data'. This attribute is required")
            : QStringLiteral("The attribute 'encoding' is missing from %1 . This attribute is required").arg(where)};
}

// Reads the document; the window is not touched.
class CollectionReader {
public:
    struct Document {
        QString script;
        QString loopCount = QStringLiteral("1");
        int16_t loopEnabled = 0;
        QString interopId;
        QList<std::shared_ptr<clsSingleStoredFileByt>> resources;
    };

    // A missing encoding attribute does not stop the reading; its text is kept here.
    QString missingEncoding;

    Document Read(const pugi::xml_node& collection)
    {
        Document document;
        if (const pugi::xml_node script = collection.child("script_text"))
            document.script = FromUtf16Le(CheckedBytes(script, ScriptField()));
        if (const pugi::xml_node loop = collection.child("loop_count"))
            document.loopCount = Text(loop);
        if (const pugi::xml_node enabled = collection.child("loop_enabled"))
            document.loopEnabled = BooleanValue(Text(enabled)) ? 1 : 0;
        document.interopId = Text(collection.child("interop_id"));
        for (const pugi::xml_node resource : collection.child("resources").children()) {
            if (resource.type() == pugi::node_element)
                document.resources.append(ReadResource(resource));
        }
        return document;
    }

private:
    QByteArray CheckedBytes(const pugi::xml_node& element, const Field& field)
    {
        const pugi::xml_attribute encoding = element.attribute("encoding");
        if (!encoding)
            missingEncoding = field.missingEncoding;
        else if (std::strcmp(encoding.value(), field.encoding) != 0)
            throw ContentStop{QStringLiteral("The type specified by the 'encoding' field of %1 is not supported in "
                                             "this version of Quorvel. This Quorvel only supports '%2' in this field")
                                  .arg(field.where, QString::fromLatin1(field.encoding))};
        const QByteArray bytes = XmlDocumentFile::Base64Value(element);
        if (const pugi::xml_attribute crc = element.attribute("crc32");
            crc && XmlDocumentFile::Crc32Value(QString::fromUtf8(crc.value())) != ByteFields::Crc32(bytes))
            throw ContentStop{QStringLiteral("The 'crc32' field of %1 does not match the CRC of the data provided. "
                                             "The file may be corrupt, and will not be loaded")
                                  .arg(field.where)};
        return bytes;
    }

    // The bytes of an optional byte field; an empty element holds none.
    QByteArray OptionalBytes(const pugi::xml_node& resource, const char* name, const QString& resourceName)
    {
        const pugi::xml_node element = resource.child(name);
        if (!element || !XmlDocumentFile::HasValue(element))
            return {};
        return CheckedBytes(element, ResourceField(name, resourceName));
    }

    std::shared_ptr<clsSingleStoredFileByt> ReadResource(const pugi::xml_node& resource)
    {
        if (std::strcmp(resource.name(), "single_resource") != 0)
            throw ContentStop{QStringLiteral("The only type of resource supported in this version of quorvel is "
                                             "'single_resource'. This file cannot be loaded by this version of "
                                             "Quorvel")};
        if (const pugi::xml_attribute type = resource.attribute("type");
            type && std::strcmp(type.value(), "verbose") != 0)
            throw ContentStop{QStringLiteral("The only configuration of resources supported in this version of "
                                             "Quorvel is 'verbose'. This file cannot be loaded by this version of "
                                             "Quorvel")};
        const pugi::xml_node name = resource.child("name");
        if (!name)
            throw ContentStop{QStringLiteral("All resources must have the 'name' property.")};
        auto file = std::make_shared<clsSingleStoredFileByt>();
        file->SetName(Text(name));
        file->SetDescription(Text(resource.child("description")));
        file->SetOriginalFileName(Text(resource.child("original_file_name")));
        file->SetFileType(Text(resource.child("file_type")));
        const pugi::xml_node compression = resource.child("target_compression_format");
        file->SetCompressionFormat(compression && Text(compression) == QLatin1String("uncompressed")
                                       ? clsSingleStoredFileByt::FormatPlain
                                       : clsSingleStoredFileByt::FormatCompressed);
        if (const pugi::xml_node general = resource.child("general_long"))
            file->SetGeneralLongValue(XmlDocumentFile::LongValue(Text(general)));
        file->SetGeneralByteArray(OptionalBytes(resource, "general_byte_array", file->Name()));
        if (const QByteArray data = OptionalBytes(resource, "uncompressed_data", file->Name()); !data.isEmpty())
            file->SetUncompressedData(data);
        // Given as held, compressed data come last and win.
        if (const QByteArray form = OptionalBytes(resource, "compressed_data", file->Name()); !form.isEmpty()) {
            RequireCompressedForm(form, file->Name());
            file->SetCompressionFormat(clsSingleStoredFileByt::FormatCompressed);
            file->SetData(form);
        }
        return file;
    }

    // Compressed data are taken only when they decompress: a damaged form
    // would otherwise be kept as a resource that holds nothing.
    static void RequireCompressedForm(const QByteArray& form, const QString& resourceName)
    {
        int32_t code = -1;
        if (const std::optional<int32_t> length = CompressedForm::DeclaredLength(form))
            CompressedForm::Decompress(form, *length, '\0', code);
        if (code != 0)
            throw ContentStop{QStringLiteral("The 'compressed_data' of resource '%1' is damaged. The file may be "
                                             "corrupt, and will not be loaded")
                                  .arg(resourceName)};
    }
};

} // namespace

int32_t clsQVXSaveLoad::GrantNameAndSaveObject(const QString& strFileName, SaveLoadForm& frmEditForm,
                                               const SaveLoadRegistration& objRegObj)
{
    return GrantSaveNameSplittingBound(strFileName, frmEditForm, objRegObj);
}

void clsQVXSaveLoad::Register(int32_t bit, clsSaveLoadCollection& collection)
{
    if (bit & CapabilityOpen)
        AddRegistration(collection, bit, QStringLiteral("Quorvel Data Files"), QStringLiteral("*.qvx"),
                        QStringLiteral("QVXFile"));
    else if (bit & CapabilitySave)
        AddRegistration(collection, bit, QStringLiteral("Quorvel XML Collection"), QStringLiteral("*.qvx"),
                        QStringLiteral("QVXFile"));
}

int32_t clsQVXSaveLoad::SaveFile(SaveLoadForm& frmEditForm)
{
    try {
        pugi::xml_document document;
        pugi::xml_node collection = XmlDocumentFile::AppendRoot(document, "xmlcollection").append_child("collection");
        AppendBinary(collection, "script_text", Utf16Le(frmEditForm.txtEdit()), "utf-16");
        AppendText(collection, "loop_count", frmEditForm.txtLoop());
        AppendText(collection, "loop_enabled", QString::number(frmEditForm.chkLoop()));
        AppendText(collection, "interop_id", frmEditForm.strInterOpID());
        const pugi::xml_node resources = collection.append_child("resources");
        const std::shared_ptr<clsStoredFilesByt> files = frmEditForm.StoredFilesByt();
        for (const QString& key : files->EnumPersonalKeys()) {
            files->SetPersonalKey(key);
            AppendResource(resources, *files->WorkingObject());
        }
        return SaveBytes(frmEditForm, XmlDocumentFile::Serialized(document));
    } catch (const RaisedError& failure) {
        SetError(failure.Number(), failure.Description());
        return SaveLoadFailed;
    }
}

int32_t clsQVXSaveLoad::OpenFile(SaveLoadForm& frmEditForm)
{
    pugi::xml_document document;
    XmlDocumentFile::LoadFailure notXml;
    if (!XmlDocumentFile::Load(frmEditForm.Filename(), kLargestDocumentBytes, document, notXml))
        return SaveLoadNotThisFormat;
    const pugi::xml_node collection = document.child("Quorvel").child("collection");
    if (!collection)
        return SaveLoadNotThisFormat;

    CollectionReader reader;
    CollectionReader::Document read;
    try {
        read = reader.Read(collection);
    } catch (const ContentStop& stop) {
        SetError(0, stop.description);
        return SaveLoadFailedWithError;
    } catch (const RaisedError& failure) {
        SetError(failure.Number(), failure.Description());
        return SaveLoadFailedWithError;
    }
    if (!reader.missingEncoding.isEmpty()) {
        SetError(LastError(), reader.missingEncoding);
        return SaveLoadFailedWithError;
    }

    frmEditForm.SetTxtEdit(read.script);
    frmEditForm.SetTxtLoop(read.loopCount);
    frmEditForm.SetChkLoop(read.loopEnabled);
    frmEditForm.SetStrInterOpID(read.interopId);
    for (const std::shared_ptr<clsSingleStoredFileByt>& file : read.resources) {
        if (frmEditForm.EasyAddResourceBySingleStoredFile(file, true) != 0) {
            SetError(0, QStringLiteral("The resource '%1 could not be added to the collection due to an internal "
                                       "error")
                            .arg(file->Name()));
            return SaveLoadFailedWithError;
        }
    }
    frmEditForm.SetChanged(false);
    return SaveLoadDone;
}
