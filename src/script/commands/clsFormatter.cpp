#include "clsFormatter.h"

#include "core/GeneralUtilities.h"
#include "platform/CodePage1252.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Every cell is copied whole and the output advances by the byte's length, so a
// cell is wide enough for the longest text (nine binary characters) and a
// single fixed-size copy.
constexpr qsizetype kCellWidth = 16;
constexpr int32_t kFormatCount = 15;

const char* const kControlNames[32] = {"<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>",
                                       "<BS>",  "<TAB>", "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
                                       "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
                                       "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

const char kHexDigits[] = "0123456789ABCDEF";

// How the bracketed notation treats the bytes that have more than one reading.
struct MnemonicStyle {
    bool bracketsAsThemselves;
    bool highBytesAsThemselves;
    bool lineBreakAfterLF;
};

} // namespace

struct FormatterConversionTable {
    std::array<std::array<char, kCellWidth>, 256> cells{};
    std::array<uint8_t, 256> lengths{};

    void Set(int byte, const QByteArray& text, qsizetype producedLength)
    {
        std::memcpy(cells[byte].data(), text.constData(), text.size());
        lengths[byte] = static_cast<uint8_t>(producedLength);
    }
    void Set(int byte, const QByteArray& text) { Set(byte, text, text.size()); }
};

namespace {

QByteArray PaddedNumber(int value, int base, int digits)
{
    return QByteArray::number(value, base).toUpper().rightJustified(digits, '0');
}

FormatterConversionTable NumberTable(int base, int digits, bool withSpace)
{
    FormatterConversionTable table;
    for (int b = 0; b < 256; ++b)
        table.Set(b, PaddedNumber(b, base, digits) + (withSpace ? " " : ""));
    return table;
}

FormatterConversionTable StringTable()
{
    FormatterConversionTable table;
    for (int b = 0; b < 256; ++b)
        table.Set(b, QByteArray(1, char(b)), b < 32 ? 0 : 1);
    return table;
}

FormatterConversionTable MnemonicTable(MnemonicStyle style)
{
    FormatterConversionTable table;
    for (int b = 0; b < 256; ++b) {
        if (b < 32)
            table.Set(b, kControlNames[b]);
        else if (b == 127)
            table.Set(b, "<DEL>");
        else if (b >= 128 && !style.highBytesAsThemselves)
            table.Set(b, '<' + PaddedNumber(b, 10, 3) + '>');
        else if (b == '<' && !style.bracketsAsThemselves)
            table.Set(b, "<LT>");
        else if (b == '>' && !style.bracketsAsThemselves)
            table.Set(b, "<GT>");
        else
            table.Set(b, QByteArray(1, char(b)));
    }
    table.Set('\n', "<LF>\r\n", style.lineBreakAfterLF ? 6 : 4);
    return table;
}

// The tables of every table-driven format, by format number; built once.
const std::array<const FormatterConversionTable*, kFormatCount>& ConversionTables()
{
    static const FormatterConversionTable decimal = NumberTable(10, 3, true);
    static const FormatterConversionTable hexadecimal = NumberTable(16, 2, true);
    static const FormatterConversionTable hexadecimalPacked = NumberTable(16, 2, false);
    static const FormatterConversionTable binary = NumberTable(2, 8, true);
    static const FormatterConversionTable binaryPacked = NumberTable(2, 8, false);
    static const FormatterConversionTable string = StringTable();
    static const FormatterConversionTable smartASCII = MnemonicTable({false, false, false});
    static const FormatterConversionTable smartASCIILines = MnemonicTable({false, false, true});
    static const FormatterConversionTable brackets = MnemonicTable({true, false, false});
    static const FormatterConversionTable highBytes = MnemonicTable({false, true, false});
    static const FormatterConversionTable highBytesLines = MnemonicTable({false, true, true});
    static const std::array<const FormatterConversionTable*, kFormatCount> tables = {
        &decimal,           // 0
        &hexadecimal,       // 1
        &binary,            // 2
        &string,            // 3
        &smartASCII,        // 4
        nullptr,            // 5 hex dump
        nullptr,            // 6 XML text
        nullptr,            // 7 unchanged
        &smartASCIILines,   // 8
        nullptr,            // 9 unsupported
        &brackets,          // 10
        &hexadecimalPacked, // 11
        &binaryPacked,      // 12
        &highBytes,         // 13
        &highBytesLines,    // 14
    };
    return tables;
}

// The dump's text column: a dot for the control bytes, every other byte itself.
char DottedCell(uint8_t byte) { return byte < 32 ? '.' : char(byte); }

// Offset digits of a dump of n bytes with the last line starting at lastOffset:
// the eighth root of n rounded (halves to even), one more when the root is not
// whole, and never fewer than the last offset needs.
int OffsetDigits(qsizetype n, qsizetype lastOffset)
{
    const double root = std::pow(double(n), 1.0 / 8.0);
    int digits = int(std::nearbyint(root));
    if (root != digits)
        ++digits;
    int needed = 1;
    while (needed < 8 && (lastOffset >> (4 * needed)) != 0)
        ++needed;
    return std::max(digits, needed);
}

const QByteArray kUnsupported = QByteArrayLiteral("Unsupported conversion type");

} // namespace

clsFormatter::clsFormatter(std::unique_ptr<clsXMLProc> xmlReader) : m_xmlReader(std::move(xmlReader))
{
    setConversionFormat(FormatDecimal);
}

clsFormatter::~clsFormatter() = default;

int32_t clsFormatter::uAdd(int32_t a, int32_t b) { return mdlGeneral::UnsignedAdd(a, b); }

int32_t clsFormatter::Shiftleft(int32_t value, int32_t bits) { return mdlGeneral::ShiftLeftLong(value, bits); }

int32_t clsFormatter::ShiftRight(int32_t value, int32_t bits) { return mdlGeneral::ShiftRightLong(value, bits); }

void clsFormatter::setHexStringSize(int32_t bytesPerLine) { m_hexStringSize = std::max(bytesPerLine, 1); }

void clsFormatter::setConversionFormat(int32_t format)
{
    m_format = format;
    m_table = format >= 0 && format < kFormatCount ? ConversionTables()[format] : nullptr;
}

void clsFormatter::Format(const QByteArray& data, QByteArray& result, int32_t length) const
{
    const qsizetype n = std::clamp<qsizetype>(length, 0, data.size());
    if (m_table) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
        qsizetype total = 0;
        for (qsizetype i = 0; i < n; ++i)
            total += m_table->lengths[bytes[i]];
        if (total == 0) {
            result.clear();
            return;
        }
        // Room for the last whole-cell copy; trimmed afterwards without reallocating.
        result.resize(total + kCellWidth);
        char* out = result.data();
        for (qsizetype i = 0; i < n; ++i) {
            std::memcpy(out, m_table->cells[bytes[i]].data(), kCellWidth);
            out += m_table->lengths[bytes[i]];
        }
        result.resize(total);
        return;
    }
    switch (m_format) {
    case FormatHexDump:
        ConvertHexDump(data.constData(), n, result);
        break;
    case FormatXMLText:
        ConvertXMLText(data.left(n), result);
        break;
    case FormatUnchanged:
        result = data.left(n);
        break;
    default:
        result = kUnsupported;
        break;
    }
}

void clsFormatter::ConvertHexDump(const char* data, qsizetype n, QByteArray& result) const
{
    if (n == 0) {
        result.clear();
        return;
    }
    const qsizetype perLine = m_hexStringSize;
    const qsizetype lines = (n + perLine - 1) / perLine;
    const int digits = OffsetDigits(n, perLine * (lines - 1));
    const qsizetype width = digits + 4 * perLine + 6;
    // The caller's buffer is reused: a dump as long as the last one allocates nothing.
    result.resize(lines * width);
    std::memset(result.data(), ' ', size_t(result.size()));
    char* line = result.data();
    for (qsizetype i = 0; i < lines; ++i, line += width) {
        const qsizetype offset = perLine * i;
        for (int k = 0; k < digits; ++k)
            line[digits - 1 - k] = k < 8 ? kHexDigits[(offset >> (4 * k)) & 0xF] : '0';
        line[digits] = ':';
        const qsizetype count = std::min(perLine, n - offset);
        char* hex = line + digits + 2;
        char* dotted = line + digits + 3 * perLine + 3;
        for (qsizetype j = 0; j < count; ++j) {
            const auto byte = static_cast<uint8_t>(data[offset + j]);
            hex[3 * j] = kHexDigits[byte >> 4];
            hex[3 * j + 1] = kHexDigits[byte & 0xF];
            dotted[j] = DottedCell(byte);
        }
        line[width - 2] = '\r';
        line[width - 1] = '\n';
    }
}

void clsFormatter::ConvertXMLText(const QByteArray& data, QByteArray& result) const
{
    result.clear();
    if (!m_xmlReader || !m_xmlReader->LoadXMLData(platform::FromCp1252(data)))
        return;
    QString text;
    m_xmlReader->GetFormattedStringFromXML(text);
    result = platform::ToCp1252(text);
}
