#include "script/clsIFData.h"
#include "script/clsLoopData.h"
#include "script/clsStack.h"

#include "support/Raises.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t StackEmpty = int32_t(0x80041414u);

std::shared_ptr<ControlItem> Loop(bool printerLoop = false)
{
    auto record = std::make_shared<clsLoopData>();
    record->bolIsPrinterLoop = printerLoop;
    return record;
}

} // namespace

TEST(ControlStackTest, PopsInReverseOrderOfPushes)
{
    clsStack<int> stack;
    for (int item : {1, 2, 3})
        stack.Push(item);
    EXPECT_EQ(stack.StackCount(), 3);
    EXPECT_EQ(stack.Pop(), 3);
    EXPECT_EQ(stack.Pop(), 2);
    EXPECT_EQ(stack.Pop(), 1);
    EXPECT_EQ(stack.StackCount(), 0);
}

TEST(ControlStackTest, EmptyStackRaisesWithTheFailingMemberAndChangesNothing)
{
    clsStack<int> stack;
    EXPECT_TRUE(qvtest::Raises([&] { stack.Pop(); }, StackEmpty, "clsStack::Pop", "Stack is empty."));
    EXPECT_TRUE(qvtest::Raises([&] { stack.Peek(); }, StackEmpty, "clsStack::Peek", "Stack is empty."));
    EXPECT_TRUE(qvtest::Raises([&] { stack.PopPeeked(); }, StackEmpty, "clsStack::PopPeeked", "Stack is empty."));
    EXPECT_EQ(stack.StackCount(), 0);
    stack.Push(7);
    EXPECT_EQ(stack.Pop(), 7);
}

TEST(ControlStackTest, PeekGivesTheSameObjectAndLeavesItOnTop)
{
    clsControlStack stack;
    const auto record = std::make_shared<clsIFData>();
    stack.Push(Loop());
    stack.Push(record);
    EXPECT_EQ(stack.Peek().get(), record.get());
    EXPECT_EQ(stack.StackCount(), 2);
    stack.PopPeeked();
    EXPECT_EQ(stack.StackCount(), 1);
    EXPECT_EQ(stack.Peek()->MyItemType(), ControlItem::ItemLoop);
}

TEST(ControlStackTest, PopPeekedEmptiesAOneItemStack)
{
    clsStack<int> stack;
    stack.Push(1);
    stack.PopPeeked();
    EXPECT_EQ(stack.StackCount(), 0);
}

TEST(ControlStackTest, PurgeEmptiesAnyStack)
{
    clsControlStack stack;
    stack.Purge();
    EXPECT_EQ(stack.StackCount(), 0);
    const auto kept = std::make_shared<clsIFData>();
    stack.Push(kept);
    for (int i = 0; i < 4; ++i)
        stack.Push(Loop());
    stack.Purge();
    EXPECT_EQ(stack.StackCount(), 0);
    EXPECT_EQ(kept.use_count(), 1);
}

TEST(ControlStackTest, PeekTopOfTypeFindsTheNearestOfItsKind)
{
    // Positions from the top: 1 IF, 2 loop, 3 IF, 4 loop, 5 printer loop.
    clsControlStack stack;
    const auto printerLoop = Loop(true);
    const auto deepLoop = Loop();
    const auto nearLoop = Loop();
    const auto nearIf = std::make_shared<clsIFData>();
    for (const auto& item : {printerLoop, deepLoop, std::shared_ptr<ControlItem>(std::make_shared<clsIFData>()),
                             nearLoop, std::shared_ptr<ControlItem>(nearIf)})
        stack.Push(item);

    const struct {
        int32_t type;
        const ControlItem* expected; // nullptr: none of that kind
        int32_t depth;
    } cases[] = {
        {ControlItem::ItemLoop, nearLoop.get(), 2},
        {ControlItem::ItemIf, nearIf.get(), 1},
        {ControlItem::ItemPrinterLoop, printerLoop.get(), 5},
        {9, nullptr, -7},
    };
    for (const auto& c : cases) {
        int32_t depth = -7;
        EXPECT_EQ(stack.PeekTopOfType(c.type, depth).get(), c.expected) << c.type;
        EXPECT_EQ(depth, c.depth) << c.type;
    }
    EXPECT_EQ(stack.StackCount(), 5);
}

TEST(ControlStackTest, PeekTopOfTypeOnAnEmptyStackKeepsTheDepth)
{
    clsControlStack stack;
    int32_t depth = 3;
    EXPECT_EQ(stack.PeekTopOfType(ControlItem::ItemLoop, depth), nullptr);
    EXPECT_EQ(depth, 3);
}

TEST(ControlStackTest, LoopRecordsTellLoopsFromPrinterLoops)
{
    clsLoopData record;
    EXPECT_EQ(record.MyItemType(), ControlItem::ItemLoop);
    record.bolIsPrinterLoop = true;
    EXPECT_EQ(record.MyItemType(), ControlItem::ItemPrinterLoop);
    EXPECT_EQ(clsIFData().MyItemType(), ControlItem::ItemIf);
}

TEST(ControlStackTest, IfRecordsGiveBackElseAddressesInScriptOrder)
{
    clsIFData record;
    for (int32_t address : {40, 75, 120})
        record.PushElseAddress(address);
    EXPECT_EQ(record.ElseAddressCount(), 3);
    EXPECT_EQ(record.PopElseAddress(), 40);
    EXPECT_EQ(record.PopElseAddress(), 75);
    EXPECT_EQ(record.ElseAddressCount(), 1);
    EXPECT_EQ(record.PopElseAddress(), 120);
    EXPECT_EQ(record.ElseAddressCount(), 0);
    EXPECT_TRUE(qvtest::Raises([&] { record.PopElseAddress(); }, RuntimeError::SubscriptOutOfRange, "clsQueue",
                               "Subscript out of range"));
}
