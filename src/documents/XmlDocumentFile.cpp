#include "XmlDocumentFile.h"

#include "core/FileFunctions.h"
#include "core/RaisedError.h"
#include "core/clsGlobalObjects.h"
#include "platform/SystemErrors.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <sstream>

namespace XmlDocumentFile {
namespace {
// The namespace of the data-type marking of typed element values.
constexpr char kDataTypes[] = "urn:schemas-microsoft-com:datatypes";

RaisedError TypeMismatch(const QString& what)
{
    return RaisedError(RuntimeError::TypeMismatch, QStringLiteral("XmlDocumentFile"),
                       QStringLiteral("Type mismatch: %1").arg(what));
}
} // namespace

bool Load(const QString& fileName, qint64 bound, pugi::xml_document& document, LoadFailure& failure)
{
    QByteArray bytes;
    QString unread;
    if (const int32_t error = mdlFileFunctions::ReadWholeFile(fileName, bound, bytes, unread);
        error != platform::ERROR_SUCCESS) {
        failure = {error, unread, true};
        return false;
    }
    // Whitespace-only text is kept: a name or a loop count may be blanks.
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        failure = {int32_t(parsed.status),
                   QStringLiteral("%1 at byte %2").arg(QString::fromUtf8(parsed.description())).arg(parsed.offset)};
        return false;
    }
    return true;
}

pugi::xml_node AppendRoot(pugi::xml_document& document, const char* type)
{
    pugi::xml_node root = document.append_child("Quorvel");
    root.append_attribute("Type") = type;
    root.append_attribute("FormatVersion") = "1";
    root.append_attribute("CreatorVersion") = clsGlobalObjects::FormattedApplicationVersion().toUtf8().constData();
    return root;
}

pugi::xml_node AppendText(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node element = parent.append_child(name);
    if (!text.isEmpty())
        element.text().set(text.toUtf8().constData());
    return element;
}

void SetBase64(pugi::xml_node element, const QByteArray& bytes)
{
    element.append_attribute("xmlns:dt") = kDataTypes;
    element.append_attribute("dt:dt") = "bin.base64";
    if (!bytes.isEmpty())
        element.text().set(bytes.toBase64().constData());
}

QByteArray Base64Value(const pugi::xml_node& element)
{
    const QByteArray text = QByteArray(element.text().get()).simplified().replace(' ', QByteArray());
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw TypeMismatch(QStringLiteral("the value of '%1' is not base64").arg(QString::fromUtf8(element.name())));
    return decoded.decoded;
}

QString Text(const pugi::xml_node& element) { return QString::fromUtf8(element.text().get()); }

bool HasValue(const pugi::xml_node& element) { return *element.text().get() != '\0'; }

double DoubleValue(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw TypeMismatch(QStringLiteral("'%1' is no number").arg(text));
    return value;
}

int32_t LongValue(const QString& text)
{
    const double value = std::nearbyint(DoubleValue(text));
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw RaisedError(RuntimeError::Overflow, QStringLiteral("XmlDocumentFile"), QStringLiteral("Overflow"));
    return int32_t(value);
}

QByteArray Serialized(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

QString Crc32Text(uint32_t crc) { return QString::number(crc, 16).toUpper(); }

uint32_t Crc32Value(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok, 16);
    if (!ok || value > 0xFFFFFFFFULL)
        throw TypeMismatch(QStringLiteral("'%1' is no CRC-32").arg(text));
    return uint32_t(value);
}

} // namespace XmlDocumentFile
