#include "ScanPicture.h"

#include "platform/DurableFile.h"

#include <QDate>
#include <QPainter>

#include <cmath>

namespace {

constexpr int32_t kBandTop = 1;
constexpr int32_t kBandBottom = 40;
constexpr int32_t kBandReadY = 16;
constexpr int32_t kGridStep = 80;
constexpr int32_t kLabelY = 106;
const QColor kLightGrey(0xDF, 0xDF, 0xDF);
const QColor kGrey(0xCF, 0xCF, 0xCF);

double LevelY(uint8_t level) { return ScanPicture::kHeight - level / 2.0; }

} // namespace

ScanPicture::ScanPicture() { Clear(); }

void ScanPicture::Clear()
{
    m_scanEndX = 0;
    m_penX = 0;
    m_penY = 0;
    m_image = QImage(kVisibleWidth, kHeight, QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

bool ScanPicture::Draw(const SensorImage& image, bool startAfresh, bool direct)
{
    const int32_t start = startAfresh ? 0 : m_scanEndX;
    const int32_t endX = start + image.SampleCount();
    if (endX > kMaxWidth)
        return false;
    if (startAfresh)
        Clear();
    else
        Widen(endX);
    DrawScales(endX);
    DrawCurve(image);
    DrawBand(image, direct);
    m_scanEndX = endX;
    return true;
}

void ScanPicture::Widen(int32_t width)
{
    if (width <= m_image.width())
        return;
    QImage wider(width, kHeight, QImage::Format_RGB32);
    wider.fill(Qt::white);
    QPainter(&wider).drawImage(0, 0, m_image);
    m_image = wider;
}

void ScanPicture::DrawScales(int32_t endX)
{
    QPainter painter(&m_image);
    const struct {
        int32_t y;
        QColor colour;
        const char* label;
    } levels[] = {{72, kLightGrey, "192"}, {104, kGrey, "128"}, {136, kLightGrey, "64"}, {168, kLightGrey, "0"}};
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSize(6);
    painter.setFont(small);
    for (const auto& level : levels) {
        painter.setPen(level.colour);
        painter.drawLine(m_scanEndX, level.y, endX, level.y);
        painter.setPen(kLightGrey);
        painter.drawText(QRect(m_scanEndX, level.y - 9, kGridStep, kGridStep), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromLatin1(level.label));
    }
    QFont distance(QStringLiteral("Tahoma"));
    distance.setPointSize(7);
    painter.setFont(distance);
    painter.setPen(kGrey);
    for (int32_t x = m_scanEndX - m_scanEndX % kGridStep; x < endX;) {
        painter.drawLine(x, kBandBottom, x, kHeight);
        x += kGridStep;
        // The text runs downwards, its cell to the left of the point it starts at.
        painter.save();
        painter.translate(x + 1, kLabelY);
        painter.rotate(90);
        painter.drawText(QRect(0, 0, kGridStep, kGridStep), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("%1 mm").arg(x / SensorImage::kSamplesPerMm));
        painter.restore();
    }
}

void ScanPicture::DrawCurve(const SensorImage& image)
{
    QPainter painter(&m_image);
    painter.setPen(Qt::black);
    QPointF pen(m_penX, m_penY);
    for (int32_t k = 0; k < image.SampleCount(); ++k) {
        const QPointF next(m_scanEndX + k - 1, LevelY(image.Sample(k)));
        painter.drawLine(pen, next);
        pen = next;
    }
    m_penX = int32_t(std::lround(pen.x()));
    m_penY = int32_t(std::lround(pen.y()));
}

void ScanPicture::DrawBand(const SensorImage& image, bool direct)
{
    QPainter painter(&m_image);
    for (int32_t k = 0; k < image.SampleCount(); ++k) {
        const int shade = direct ? image.Sample(k) : 255 - image.Sample(k);
        painter.setPen(QColor(shade, shade, shade));
        painter.drawLine(m_scanEndX + k, kBandTop, m_scanEndX + k, kBandBottom);
    }
}

QString ScanPicture::Readout(int32_t x) const
{
    if (m_scanEndX == 0 || x < 0 || x >= m_image.width())
        return {};
    const int level = 255 - qRed(m_image.pixel(x, kBandReadY));
    return QStringLiteral("AD Level = %1 Position = %2 mm (%3 steps)")
        .arg(level)
        .arg(x / SensorImage::kSamplesPerMm)
        .arg(x);
}

QString ScanPicture::ProposedFileName() const
{
    const QDate today = QDate::currentDate();
    return QStringLiteral("Calibration Image %1mm %2-%3-%4.bmp")
        .arg(m_scanEndX / SensorImage::kSamplesPerMm)
        .arg(today.day())
        .arg(today.month())
        .arg(today.year(), 4, 10, QLatin1Char('0'));
}

QString ScanPicture::Save(const QString& path) const
{
    platform::DurableFile file(path);
    if (file.Open() && m_image.save(&file, "BMP") && file.Commit())
        return QString();
    return file.Reason().isEmpty() ? QStringLiteral("the picture could not be encoded") : file.Reason();
}
