#include "core/LogicalCompare.h"

#include "support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using mdlGeneral::CompareLogical;

TEST(LogicalCompareTest, DigitRunsCompareByValueAndLettersWithoutCase)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"COM2", "COM10", -1},
        {"COM10", "COM9", 1},
        {"COM1", "com1", 0},
        {"LPT1", "COM10", 1},
        {"a1b2", "a1b10", -1},
        {"x007", "x7", 0},
        {"x007", "x8", -1},
        {"0", "00", 0},
        {"n123456789012345678901234567890", "n99", 1},
        {"n123456789012345678901234567891", "n123456789012345678901234567890", 1},
        {"1", "a", -1},
        {"COM1", "COM1a", -1},
        {"COM", "COM1", -1},
        {"", "a", -1},
        {"", "", 0},
        {"Port B", "port a", 1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromLatin1(c.a);
        const QString b = QString::fromLatin1(c.b);
        EXPECT_EQ(CompareLogical(a, b), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(CompareLogical(b, a), -c.order) << c.b << " / " << c.a;
    }
}

TEST(LogicalCompareTest, SortsPortNamesInNumberOrder)
{
    QStringList names{"COM10", "LPT1", "COM2", "com1", "COM1"};
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return CompareLogical(a, b) < 0; });
    EXPECT_EQ(names, QStringList({"com1", "COM1", "COM2", "COM10", "LPT1"}));
}
