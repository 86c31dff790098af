#pragma once
// A paper sensor image as a kiosk printer sends it: two bytes nobody reads, the
// white balance, the out-of-paper level, then one sample (0 to 255) per eighth
// of a millimetre of paper.

#include <QByteArray>

#include <cstdint>
#include <optional>

class SensorImage {
public:
    static constexpr int32_t kHeaderLength = 4;
    static constexpr int32_t kSamplesPerMm = 8;
    // The 37 mm image: the header and 296 samples.
    static constexpr int32_t kFullLength = 300;

    // The image in the first length bytes of data (never more than data
    // holds); none when they cannot hold the header.
    static std::optional<SensorImage> Parse(const QByteArray& data, int32_t length);

    uint8_t WhiteBalance() const { return m_whiteBalance; }
    uint8_t OutOfPaperLevel() const { return m_outOfPaperLevel; }
    const QByteArray& Samples() const { return m_samples; }
    int32_t SampleCount() const { return int32_t(m_samples.size()); }
    uint8_t Sample(int32_t index) const { return uint8_t(m_samples.at(index)); }

private:
    uint8_t m_whiteBalance = 0;
    uint8_t m_outOfPaperLevel = 0;
    QByteArray m_samples;
};
