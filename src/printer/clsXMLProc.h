#pragma once
// The printer XML status reader, as far as the byte-to-text formatter uses it:
// loading a reply and rendering it as labelled text. The reader of printer XML
// replies implements it.

#include <QString>

#include <cstdint>

class clsXMLProc {
public:
    virtual ~clsXMLProc() = default;

    // Loads the reply text into the reader's document; true when it parsed.
    virtual bool LoadXMLData(const QString& strData) = 0;
    // Empties strFormattedDataOut and writes the labelled text of the loaded reply into it.
    virtual int32_t GetFormattedStringFromXML(QString& strFormattedDataOut) = 0;
};
