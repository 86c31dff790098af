#pragma once
// Builds bitmap files of test pictures, laid out as the file format says.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <functional>

namespace graphicstest {

// A picture: Dark(x, y) with y = 0 the top row.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::function<bool(int32_t, int32_t)> dark;
};

struct BitmapLayout {
    bool topDown = false;
    // Palette entry 0 white and entry 1 black, so a dark pixel is a 1 bit.
    bool darkIsOne = false;
    uint16_t bitCount = 1;
};

inline void Put32(QByteArray& file, qsizetype at, uint32_t value) { qToLittleEndian(value, file.data() + at); }
inline void Put16(QByteArray& file, qsizetype at, uint16_t value) { qToLittleEndian(value, file.data() + at); }

// A file of the common 62-byte layout: 14-byte file header, 40-byte info
// header, two palette entries, rows padded to 32 bits. Pixels of other bit
// depths than 1 are left zero.
inline QByteArray BitmapFile(const Picture& picture, const BitmapLayout& layout = {})
{
    const int32_t stride = (picture.width * layout.bitCount + 31) / 32 * 4;
    QByteArray file(62 + qsizetype(stride) * picture.height, '\0');
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, uint32_t(file.size()));
    Put32(file, 10, 62);
    Put32(file, 14, 40);
    Put32(file, 18, uint32_t(picture.width));
    Put32(file, 22, uint32_t(layout.topDown ? -picture.height : picture.height));
    Put16(file, 26, 1);
    Put16(file, 28, layout.bitCount);
    Put32(file, 34, uint32_t(stride * picture.height));
    Put32(file, layout.darkIsOne ? 54 : 58, 0x00FFFFFF);
    if (layout.bitCount != 1)
        return file;
    for (int32_t y = 0; y < picture.height; ++y) {
        const qsizetype row = 62 + qsizetype(layout.topDown ? y : picture.height - 1 - y) * stride;
        for (int32_t x = 0; x < picture.width; ++x)
            if (picture.dark(x, y) == layout.darkIsOne)
                file[row + x / 8] = char(file[row + x / 8] | (0x80 >> (x % 8)));
    }
    return file;
}

// Writes the picture's file into the folder and answers its path.
inline QString WriteBitmapFile(const QTemporaryDir& folder, const QString& name, const Picture& picture)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(BitmapFile(picture));
    return path;
}

} // namespace graphicstest
