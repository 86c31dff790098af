#include "comm/DeliveryLedger.h"

#include <gtest/gtest.h>

#include <vector>

// Blocks of 100, 50 (of which the connection took 20) and 30 bytes: 150
// bytes went out in all, and only the whole blocks can count.
TEST(DeliveryLedgerTest, ABlockCountsOnceEveryByteOfItWasTakenAndAPartOneNever)
{
    const struct {
        qint64 unsent;
        std::vector<int64_t> delivered; // by one settle after another
    } cases[] = {
        {150, {0}}, {51, {0}}, {50, {100}}, {31, {100}}, {30, {100}}, {0, {130, 0}}, {-5, {130}}, {1000, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unsent);
        DeliveryLedger ledger;
        ledger.Handed(100, 100);
        ledger.Handed(20, 50);
        ledger.Handed(30, 30);
        for (const int64_t delivered : c.delivered)
            EXPECT_EQ(ledger.Settle(c.unsent), delivered);
    }
}

TEST(DeliveryLedgerTest, AfterAClearTheCountStartsAnew)
{
    DeliveryLedger ledger;
    ledger.Handed(100, 100);
    EXPECT_FALSE(ledger.Empty());
    ledger.Clear();
    EXPECT_TRUE(ledger.Empty());
    ledger.Handed(40, 40);
    EXPECT_EQ(ledger.Settle(0), 40);
    EXPECT_TRUE(ledger.Empty());
}
