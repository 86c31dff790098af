#include "fonteditor/GlyphMatrix.h"

#include <gtest/gtest.h>

namespace {
std::array<int32_t, 4> Integrals(const GlyphMatrix& matrix)
{
    const auto fixed = matrix.FixedPoint();
    return {fixed[0].integral, fixed[1].integral, fixed[2].integral, fixed[3].integral};
}
} // namespace

TEST(GlyphMatrixTest, ARotationOfNinetyDegreesGivesItsSineCosineAndFixedPointMatrix)
{
    GlyphMatrix matrix;
    ASSERT_TRUE(matrix.SetRotation(90));
    EXPECT_EQ(matrix.RotationText(), QStringLiteral("0.00000000\n1.00000000"));
    EXPECT_EQ(Integrals(matrix), (std::array<int32_t, 4>{0, 1, -1, 0}));
    EXPECT_EQ(matrix.BoxText(1, 1), QStringLiteral("0"));
    EXPECT_EQ(matrix.BoxText(2, 1), QStringLiteral("-1"));
    EXPECT_TRUE(matrix.FixedPointText().startsWith(QStringLiteral("11: 0  F:0(0)\n12: 1  F:0(0)\n21: -1  F:0(0)\n")))
        << matrix.FixedPointText().toStdString();
}

TEST(GlyphMatrixTest, ScaleAndRotationMultiplyAndFractionsAboveHalfWrapInTheirWord)
{
    GlyphMatrix matrix;
    ASSERT_TRUE(matrix.SetScaleX(2));
    ASSERT_TRUE(matrix.SetScaleY(0.75));
    ASSERT_TRUE(matrix.SetRotation(30));
    EXPECT_DOUBLE_EQ(matrix.M(1, 1), 1.73205);
    EXPECT_DOUBLE_EQ(matrix.M(1, 2), 1.0);
    EXPECT_DOUBLE_EQ(matrix.M(2, 1), -0.375);
    EXPECT_DOUBLE_EQ(matrix.M(2, 2), 0.64952);
    EXPECT_EQ(matrix.BoxText(2, 2), QStringLiteral("0.6495"));
    const auto fixed = matrix.FixedPoint();
    EXPECT_EQ(fixed[2].integral, -1);
    EXPECT_EQ(fixed[2].fraction, int16_t(40960 - 65536)) << "0.625 of 65536 does not fit a signed word";
    EXPECT_DOUBLE_EQ(fixed[2].rawFraction, 40960);
}

TEST(GlyphMatrixTest, ValuesOutsideTheirRangeLeaveTheMatrixAsItWas)
{
    GlyphMatrix matrix;
    ASSERT_TRUE(matrix.SetScaleX(3));
    EXPECT_FALSE(matrix.SetRotation(361));
    EXPECT_FALSE(matrix.SetRotation(-1));
    EXPECT_FALSE(matrix.SetScaleX(0));
    EXPECT_FALSE(matrix.SetScaleY(-2));
    EXPECT_DOUBLE_EQ(matrix.M(1, 1), 3);
    EXPECT_DOUBLE_EQ(matrix.M(2, 2), 1);

    matrix.SetRotation(45);
    matrix.SetManual(1, 0.5, 0, 2);
    EXPECT_EQ(matrix.RotationText(), QStringLiteral("1.00000000\n0.00000000")) << "a typed matrix has no rotation";
    EXPECT_DOUBLE_EQ(matrix.M(1, 2), 0.5);
    EXPECT_DOUBLE_EQ(matrix.M(2, 2), 2);
}
