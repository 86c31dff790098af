#include "GlyphMatrix.h"

#include <cmath>
#include <numbers>

namespace {

GlyphMatrix::Matrix Identity()
{
    GlyphMatrix::Matrix identity{};
    for (size_t i = 0; i < 3; ++i)
        identity[i][i] = 1;
    return identity;
}

double Rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

GlyphMatrix::Fixed ToFixed(double value)
{
    GlyphMatrix::Fixed fixed;
    const double integral = std::floor(value);
    fixed.integral = int32_t(integral);
    fixed.rawFraction = (value - integral) * 65536.0;
    // Stored in a signed word: values above 32767 wrap to negative.
    fixed.fraction = int16_t(uint16_t(uint32_t(std::trunc(fixed.rawFraction))));
    return fixed;
}

} // namespace

GlyphMatrix::GlyphMatrix() : m_s(Identity()), m_r(Identity()), m_m(Identity()) {}

bool GlyphMatrix::SetRotation(double degrees)
{
    if (!(degrees >= 0 && degrees <= 360))
        return false;
    const double radians = degrees * std::numbers::pi / 180.0;
    m_cos = std::cos(radians);
    m_sin = std::sin(radians);
    m_r = Identity();
    m_r[0][0] = m_cos;
    m_r[0][1] = m_sin;
    m_r[1][0] = -m_sin;
    m_r[1][1] = m_cos;
    Update();
    return true;
}

bool GlyphMatrix::SetScale(size_t axis, double factor)
{
    if (!(factor > 0))
        return false;
    m_s[axis][axis] = factor;
    Update();
    return true;
}

void GlyphMatrix::SetManual(double m11, double m12, double m21, double m22)
{
    m_r = Identity();
    m_cos = 1;
    m_sin = 0;
    m_s[0][0] = m11;
    m_s[0][1] = m12;
    m_s[1][0] = m21;
    m_s[1][1] = m22;
    Update();
}

void GlyphMatrix::Update()
{
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            double sum = 0;
            for (size_t k = 0; k < 3; ++k)
                sum += m_s[i][k] * m_r[k][j];
            m_m[i][j] = Rounded(sum, 5);
        }
}

QString GlyphMatrix::BoxText(int row, int column) const
{
    // "-0" reads as 0.
    return QString::number(Rounded(M(row, column), 4) + 0.0, 'g', 10);
}

std::array<GlyphMatrix::Fixed, 4> GlyphMatrix::FixedPoint() const
{
    return {ToFixed(M(1, 1)), ToFixed(M(1, 2)), ToFixed(M(2, 1)), ToFixed(M(2, 2))};
}

QString GlyphMatrix::RotationText() const
{
    return QString::number(m_cos, 'f', 8) + QLatin1Char('\n') + QString::number(m_sin, 'f', 8);
}

QString GlyphMatrix::FixedPointText() const
{
    static const char* const kNames[] = {"11", "12", "21", "22"};
    const std::array<Fixed, 4> fixed = FixedPoint();
    QString text;
    for (size_t i = 0; i < fixed.size(); ++i)
        text += QStringLiteral("%1: %2  F:%3(%4)\n")
                    .arg(QString::fromLatin1(kNames[i]))
                    .arg(fixed[i].integral)
                    .arg(fixed[i].fraction)
                    .arg(fixed[i].rawFraction);
    return text;
}
