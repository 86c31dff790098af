#include "SensorImage.h"

#include <QtGlobal>

std::optional<SensorImage> SensorImage::Parse(const QByteArray& data, int32_t length)
{
    const qsizetype usable = qBound(qsizetype(0), qsizetype(length), data.size());
    if (usable < kHeaderLength)
        return std::nullopt;
    SensorImage image;
    image.m_whiteBalance = uint8_t(data.at(2));
    image.m_outOfPaperLevel = uint8_t(data.at(3));
    image.m_samples = data.mid(kHeaderLength, usable - kHeaderLength);
    return image;
}
