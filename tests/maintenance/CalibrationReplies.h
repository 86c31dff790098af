#pragma once
// Replies of a kiosk printer as the calibration tools receive them.

#include <QByteArray>
#include <QMap>

#include <cstdint>

namespace calibrationtest {

// A parameter enquiry reply: the block of count parameters (1 unless given),
// its length first; declared overrides the length the reply states.
inline QByteArray ParameterReply(int count, const QMap<int, uint8_t>& values = {}, int declared = -1)
{
    if (declared < 0)
        declared = count;
    QByteArray reply;
    reply.append(char(declared >> 8)).append(char(declared & 0xFF));
    for (int number = 1; number <= count; ++number)
        reply.append(char(values.value(number, 1)));
    return reply;
}

// A firmware tag reply: its whole length (itself included), then the text; skew makes the length wrong.
inline QByteArray TagReply(const QByteArray& tags, int skew = 0)
{
    const int length = int(tags.size()) + 2 + skew;
    return QByteArray(1, char(length >> 8)) + char(length & 0xFF) + tags;
}

// A sensor image of length bytes: white balance 200, out-of-paper level 30, samples rising.
inline QByteArray SensorReply(int length)
{
    QByteArray image(length, '\0');
    for (int n = 4; n < length; ++n)
        image[n] = char(n & 0xFF);
    if (length > 3) {
        image[2] = char(200);
        image[3] = char(30);
    }
    return image;
}

} // namespace calibrationtest
