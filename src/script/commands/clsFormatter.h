#pragma once
// Turns blocks of bytes into the text shown to people (return-data panel, logs,
// editors) in one of the numbered conversion formats.

#include "printer/clsXMLProc.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

// The precomputed cells of one table-driven format.
struct FormatterConversionTable;

class clsFormatter {
public:
    // The formats with a name of their own; the others are the table-driven
    // variants 8 and 10 to 14 and the unsupported 9.
    enum : int32_t {
        FormatDecimal = 0,
        FormatHexadecimal = 1,
        FormatBinary = 2,
        FormatString = 3,
        FormatSmartASCII = 4,
        FormatHexDump = 5,
        FormatXMLText = 6,
        FormatUnchanged = 7,
    };

    // The reader renders format 6; without one that format gives empty text.
    explicit clsFormatter(std::unique_ptr<clsXMLProc> xmlReader = nullptr);
    ~clsFormatter();
    clsFormatter(const clsFormatter&) = delete;
    clsFormatter& operator=(const clsFormatter&) = delete;

    // Format 6 can show something.
    bool HasXMLReader() const { return m_xmlReader != nullptr; }

    // The 32-bit two's-complement sum, wrapping.
    static int32_t uAdd(int32_t a, int32_t b);
    // Shifts within 32 bits, the right one arithmetic; counts outside 0..31 give 0.
    static int32_t Shiftleft(int32_t value, int32_t bits);
    static int32_t ShiftRight(int32_t value, int32_t bits);

    // Bytes per hex-dump line; values below 1 count as 1.
    int32_t HexStringSize() const { return m_hexStringSize; }
    void setHexStringSize(int32_t bytesPerLine);

    int32_t ConversionFormat() const { return m_format; }
    // Any number is accepted; one outside the formats converts to
    // "Unsupported conversion type".
    void setConversionFormat(int32_t format);

    // Converts the first length bytes of data (fewer when data is shorter) into
    // result, as single-byte characters.
    void Format(const QByteArray& data, QByteArray& result, int32_t length) const;

private:
    void ConvertHexDump(const char* data, qsizetype length, QByteArray& result) const;
    void ConvertXMLText(const QByteArray& data, QByteArray& result) const;

    std::unique_ptr<clsXMLProc> m_xmlReader;
    int32_t m_format = 0;
    // The table of the selected format; null for the formats that are not table-driven.
    const FormatterConversionTable* m_table = nullptr;
    int32_t m_hexStringSize = 16;
};
