#pragma once
// A logotype file as the preview window shows it: the facts of its header,
// its size in the printer, its CRC-32, and its picture, also as a monochrome
// bitmap file.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class LogotypePreview {
public:
    // Nothing for data too short for the header or a header without a picture.
    static std::optional<LogotypePreview> FromLogotype(const QByteArray& data);

    QString Name() const { return m_name; }
    uint8_t Position() const { return m_position; }
    // Row bytes and rows.
    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    int32_t Width() const { return 8 * m_x; }
    // The header and the rows, as the printer stores them (an even count), plus two.
    int32_t SizeInPrinter() const;
    // Upper-case hexadecimal without leading zeros.
    QString CRC32Text() const { return m_crc; }

    // Y rows of X bytes, top row first, the leftmost dot in the high bit; a
    // dot past the end of the data reads white.
    const QByteArray& Picture() const { return m_picture; }
    // The whole .bmp file: headers, the white and black palette, the rows
    // widened to whole 32-bit words.
    QByteArray BitmapFile() const;

private:
    QString m_name;
    uint8_t m_position = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    QString m_crc;
    QByteArray m_picture;
};

// Saves the preview's picture as a bitmap file the user chooses; the setting
// LastSaveLogoBMP keeps the choice. Failures are reported; the old file
// survives them.
void SaveLogotypeBitmap(const LogotypePreview& preview);
