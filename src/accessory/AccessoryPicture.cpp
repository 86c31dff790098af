#include "accessory/AccessoryPicture.h"

#include <QImage>

QVariant AccessoryPicture(const QByteArray& bytes)
{
    // Only the formats the icon pragma holds: a picture of any other kind is no icon.
    for (const char* format : {"BMP", "ICO"}) {
        const QImage image = QImage::fromData(bytes, format);
        if (!image.isNull())
            return image;
    }
    return {};
}
