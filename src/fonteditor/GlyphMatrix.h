#pragma once
// The transform of the improved import's preview: a scale (or a matrix typed
// in) times a rotation, rounded as the preview takes it, and its 16.16
// fixed-point form.

#include <QString>

#include <array>
#include <cstdint>

class GlyphMatrix {
public:
    using Matrix = std::array<std::array<double, 3>, 3>;

    // One entry in 16.16 fixed point: the integral part and the fraction as a signed 16-bit word.
    struct Fixed {
        int32_t integral = 0;
        int16_t fraction = 0;
        // The fraction before it was stored, times 65536.
        double rawFraction = 0;
    };

    GlyphMatrix();

    // An angle from 0 to 360 degrees; false leaves the rotation as it was.
    bool SetRotation(double degrees);
    // A factor above 0; false leaves the scale as it was.
    bool SetScaleX(double factor) { return SetScale(0, factor); }
    bool SetScaleY(double factor) { return SetScale(1, factor); }
    // The matrix as typed: no rotation, the scale's upper left 2 x 2 taken from the boxes.
    void SetManual(double m11, double m12, double m21, double m22);

    // M = S x R, every entry rounded to 5 decimals. Rows and columns count from 1.
    double M(int row, int column) const { return m_m[size_t(row - 1)][size_t(column - 1)]; }
    // M(row, column) as the matrix boxes show it: rounded to 4 decimals.
    QString BoxText(int row, int column) const;
    // The entries 11, 12, 21 and 22 of M in fixed point.
    std::array<Fixed, 4> FixedPoint() const;

    // The rotation's cosine and sine on two lines.
    QString RotationText() const;
    // The four fixed-point entries as the read-out lists them.
    QString FixedPointText() const;

private:
    bool SetScale(size_t axis, double factor);
    void Update();

    Matrix m_s;
    Matrix m_r;
    Matrix m_m;
    double m_cos = 1;
    double m_sin = 0;
};
