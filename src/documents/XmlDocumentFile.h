#pragma once
// The XML side of the XML document formats: reading a file into a document
// with nothing outside it resolved, the root every format starts with, byte
// fields as typed base64 values, and the document's bytes for saving.

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>

namespace XmlDocumentFile {

// Why a file did not load as XML.
struct LoadFailure {
    int32_t code = 0;
    QString reason;
    // The file was not read at all; reason names it and says why.
    bool unread = false;
};

// Parses the file, a regular file of at most bound bytes; no document type,
// external entity or other file is ever read.
bool Load(const QString& fileName, qint64 bound, pugi::xml_document& document, LoadFailure& failure);

// The root element "Quorvel" with its Type, FormatVersion and CreatorVersion.
pugi::xml_node AppendRoot(pugi::xml_document& document, const char* type);
pugi::xml_node AppendText(pugi::xml_node parent, const char* name, const QString& text);
// Sets the element's value to the bytes as typed base64, with the data-type
// marking that typed-value DOMs read; no bytes give no value.
void SetBase64(pugi::xml_node element, const QByteArray& bytes);
// The bytes of an element's base64 value, line breaks allowed. Text that is
// not base64 raises RaisedError 13 naming the element.
QByteArray Base64Value(const pugi::xml_node& element);
// The element's text; empty for a missing element.
QString Text(const pugi::xml_node& element);
// Whether the element holds any text.
bool HasValue(const pugi::xml_node& element);

// A number text as a 32-bit integer, halves rounded to even; a text that is
// no number raises RaisedError 13, one beyond 32 bits RaisedError 6.
int32_t LongValue(const QString& text);
// A number text; a text that is no number raises RaisedError 13.
double DoubleValue(const QString& text);

// The document as UTF-8 without a declaration, white space as it is.
QByteArray Serialized(const pugi::xml_document& document);

// A CRC-32 as upper-case hexadecimal digits without leading zeros.
QString Crc32Text(uint32_t crc);
// The value of such a text in either case, leading zeros allowed; a text that
// is no hexadecimal number of 32 bits raises RaisedError 13.
uint32_t Crc32Value(const QString& text);

} // namespace XmlDocumentFile
