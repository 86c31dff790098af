// The undo history's kept copy of its text against a plain string: long
// random sequences of replacements at any place, of any length, read back in
// spans and whole, each replacement copying no more than its change and the
// pieces around it. A failure names its seed and step; QV_KEPT_SEED=<seed>
// runs that one sequence again.

#include "editor/KeptText.h"
#include "Dice.h"

#include <gtest/gtest.h>

namespace {

using qvtest::Dice;

constexpr int kSteps = 3000;

// Mostly short, now and then longer than a piece or several.
qsizetype Length(Dice& dice)
{
    const qsizetype roll = dice.Below(100);
    if (roll < 60)
        return dice.Between(0, 3);
    if (roll < 85)
        return dice.Between(4, 200);
    return dice.Between(KeptText::kPiece / 2, 5 * KeptText::kPiece);
}

QString Letters(Dice& dice, qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    for (QChar& c : text)
        c = QChar(u'a' + char16_t(dice.Below(26)));
    return text;
}

class KeptTextTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(KeptTextTest, ReplacementsAnywhereReadBackAsAPlainStringAndCostTheirChange)
{
    Dice dice(GetParam());
    QString model = Letters(dice, dice.Between(0, 40 * KeptText::kPiece));
    KeptText kept;
    kept.Assign(model);
    for (int step = 1; step <= kSteps; ++step) {
        const auto from = int32_t(dice.Below(model.size() + 1));
        const auto length = int32_t(std::min(Length(dice), model.size() - from));
        const QString with = Letters(dice, Length(dice));
        const int64_t before = kept.CharactersCopied();
        kept.Replace(from, length, with);
        model.replace(from, length, with);
        const std::string where = "seed " + std::to_string(GetParam()) + ", step " + std::to_string(step) +
                                  ": replace " + std::to_string(length) + " at " + std::to_string(from) + " by " +
                                  std::to_string(with.size()) + " characters";
        // The new text, and the pieces the change begins and ends in, each copied at most twice.
        ASSERT_LE(kept.CharactersCopied() - before, 8 * KeptText::kPiece + 2 * with.size()) << where;
        ASSERT_EQ(kept.Size(), model.size()) << where;
        const auto spanFrom = int32_t(dice.Below(model.size() + 1));
        const auto spanLength = int32_t(Length(dice));
        ASSERT_TRUE(kept.Mid(spanFrom, spanLength) == model.mid(spanFrom, spanLength))
            << where << ", then read " << spanLength << " at " << spanFrom;
        if (step % 100 == 0) {
            ASSERT_TRUE(kept.Text() == model) << where;
        }
    }
    // A start out of range is taken as the nearest end of the text, and so is an end.
    EXPECT_TRUE(kept.Mid(-5, 10) == model.left(10));
    EXPECT_TRUE(kept.Mid(kept.Size() - 3, 100) == model.right(3));
    kept.Replace(kept.Size() + 10, 4, QStringLiteral("end"));
    EXPECT_TRUE(kept.Text().endsWith(QStringLiteral("end")));
    kept.Replace(0, kept.Size(), QString());
    EXPECT_EQ(kept.Size(), 0);
    EXPECT_TRUE(kept.Text().isEmpty());
    kept.Replace(0, 0, QStringLiteral("again"));
    EXPECT_EQ(kept.Text(), QStringLiteral("again"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeptTextTest, ::testing::ValuesIn(qvtest::SeedsOr("QV_KEPT_SEED", {1, 2, 3, 4, 5, 6})),
                         [](const ::testing::TestParamInfo<uint64_t>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

} // namespace
