#pragma once
// Writes an XML document to its file in one piece, readable by its user only.

#include <QString>

#include <pugixml.hpp>

class clsXMLSaveHandler {
public:
    // True when the file holds the document. A file that cannot be written
    // raises RaisedError for the caller's error tail; the old file stays whole.
    bool HandleXMLSave(const pugi::xml_document& document, const QString& fileName) const;
};
