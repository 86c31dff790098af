#include "comm/clsHeapArray.h"
#include "support/QtPrinters.h"
#include "support/Raises.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {
const QString kSource = QStringLiteral("clsHeapArray");
constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

QByteArray Letters(int count, char first)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = char(first + i % 26);
    return bytes;
}

void PlaceAll(clsHeapArray& heap, const QByteArray& data)
{
    int32_t size = -1;
    heap.Place(data, size);
}

QByteArray UsedBytes(const clsHeapArray& heap)
{
    QByteArray piece;
    int32_t size = heap.UsedLength();
    heap.GetPiece(piece, 0, size);
    return piece;
}

::testing::AssertionResult RaisesOutOfRange(const std::function<void()>& call)
{
    return qvtest::Raises(call, 9, kSource, QStringLiteral("Subscript out of range"));
}
} // namespace

TEST(HeapArrayTest, InitRefusesSizesBelow1024CheckingTheGrowthStepFirst)
{
    const struct {
        int32_t start;
        int32_t step;
        const char* description;
    } cases[] = {{1023, 1023, "Minimum Re-Allocation Size is 1024."},
                 {4096, -5, "Minimum Re-Allocation Size is 1024."},
                 {1023, 1024, "Minimum Starting Size is 1024."},
                 {std::numeric_limits<int32_t>::min(), 4096, "Minimum Starting Size is 1024."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.step);
        clsHeapArray heap;
        EXPECT_TRUE(qvtest::Raises([&] { heap.Init(c.start, c.step); }, clsHeapArray::ErrHeapSize, kSource,
                                   QString::fromLatin1(c.description)));
        EXPECT_TRUE(qvtest::Raises([&] { heap.Clear(); }, clsHeapArray::ErrNotInitialized, kSource,
                                   QStringLiteral("Heap Not Initialized - Call Init First")));
    }
}

TEST(HeapArrayTest, EveryUseBeforeInitIsRefused)
{
    clsHeapArray heap;
    QByteArray bytes("abc");
    int32_t size = 3;
    const std::function<void()> uses[] = {[&] { heap.Place(bytes, size); }, [&] { heap.Clear(); },
                                          [&] { heap.GetPiece(bytes, 0, size); }, [&] { heap.CreateReference(); }};
    for (const auto& use : uses)
        EXPECT_TRUE(qvtest::Raises(use, clsHeapArray::ErrNotInitialized, kSource,
                                   QStringLiteral("Heap Not Initialized - Call Init First")));
    EXPECT_EQ(heap.UsedLength(), 0);
    EXPECT_EQ(heap.TotalLength(), 0);
    EXPECT_EQ(bytes, QByteArray("abc"));
    EXPECT_EQ(size, 3);
}

TEST(HeapArrayTest, GrowsByTheLargerOfThePieceAndTheGrowthStep)
{
    clsHeapArray heap;
    heap.Init(1024, 1024);
    const struct {
        int pieceSize;
        int32_t total;
    } steps[] = {{10, 1024}, {1500, 2524}, {1016, 3548}, {1022, 3548}, {1, 4572}};
    QByteArray placed;
    for (const auto& step : steps) {
        const QByteArray piece = Letters(step.pieceSize, char('a' + placed.size() % 26));
        PlaceAll(heap, piece);
        placed += piece;
        EXPECT_EQ(heap.TotalLength(), step.total) << "after placing " << step.pieceSize;
        EXPECT_EQ(heap.UsedLength(), placed.size());
    }
    EXPECT_EQ(UsedBytes(heap), placed);
}

TEST(HeapArrayTest, PlaceTakesTheWholeArrayForANegativeSizeAndNeverMoreThanItHolds)
{
    clsHeapArray heap;
    heap.Init(1024, 1024);
    const QByteArray data("vwxyz");

    int32_t size = -7;
    heap.Place(data, size);
    EXPECT_EQ(size, 5);
    size = 2;
    heap.Place(data, size);
    size = 0;
    heap.Place(data, size);
    size = -1;
    heap.Place(QByteArray(), size);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(UsedBytes(heap), QByteArray("vwxyzvw"));

    size = 6;
    EXPECT_TRUE(RaisesOutOfRange([&] { heap.Place(data, size); }));
    EXPECT_EQ(UsedBytes(heap), QByteArray("vwxyzvw"));
}

TEST(HeapArrayTest, GetPieceIsCutAtTheUsedBytes)
{
    clsHeapArray heap;
    heap.Init(1024, 1024);
    PlaceAll(heap, "0123456789AB");
    const struct {
        int32_t start;
        int32_t size;
        QByteArray piece;
        int32_t sizeAfter;
    } cases[] = {
        {0, 12, "0123456789AB", 12},      {8, 10, "89AB", 4},         {12, 5, "", 0}, {20, 3, "", 0}, {4, 0, "", 0},
        {1, kLargest, "123456789AB", 11}, {kLargest, kLargest, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.size);
        QByteArray piece("old");
        int32_t size = c.size;
        heap.GetPiece(piece, c.start, size);
        EXPECT_EQ(piece, c.piece);
        EXPECT_EQ(size, c.sizeAfter);
    }

    QByteArray piece;
    int32_t size = 4;
    EXPECT_TRUE(RaisesOutOfRange([&] { heap.GetPiece(piece, -1, size); }));
    size = -1;
    EXPECT_TRUE(RaisesOutOfRange([&] { heap.GetPiece(piece, 0, size); }));
}

TEST(HeapArrayTest, ClearGoesBackToTheStartingSize)
{
    clsHeapArray heap;
    heap.Init(2048, 1024);
    PlaceAll(heap, Letters(3000, 'a'));
    ASSERT_EQ(heap.TotalLength(), 5048);

    heap.Clear();
    EXPECT_EQ(heap.TotalLength(), 2048);
    EXPECT_EQ(heap.UsedLength(), 0);
    PlaceAll(heap, "xy");
    EXPECT_EQ(UsedBytes(heap), QByteArray("xy"));
}

TEST(HeapArrayTest, OneViewAtATimeTakenBackOnlyFromItself)
{
    clsHeapArray heap;
    heap.Init(1024, 1024);
    PlaceAll(heap, "abc");
    const QString busy = QStringLiteral("Cannot Create Reference - Reference System Is Busy");
    const QString foreign = QStringLiteral("The specified array isn't one created with CreateReference");

    QByteArray view = heap.CreateReference();
    EXPECT_EQ(view, QByteArray("abc"));
    EXPECT_TRUE(qvtest::Raises([&] { heap.CreateReference(); }, clsHeapArray::ErrHeapUse, kSource, busy));

    QByteArray equal("abc");
    QByteArray changedCopy = view;
    changedCopy[0] = 'A';
    for (QByteArray* other : {&equal, &changedCopy})
        EXPECT_TRUE(qvtest::Raises([&] { heap.DestoryReference(*other); }, clsHeapArray::ErrHeapUse, kSource, foreign));
    EXPECT_TRUE(qvtest::Raises([&] { heap.CreateReference(); }, clsHeapArray::ErrHeapUse, kSource, busy))
        << "a refused give-back leaves the view out";

    const char* viewed = view.constData();
    heap.DestoryReference(view);
    EXPECT_TRUE(view.isEmpty());
    EXPECT_TRUE(qvtest::Raises([&] { heap.DestoryReference(view); }, clsHeapArray::ErrHeapUse, kSource, foreign));
    QByteArray again = heap.CreateReference();
    EXPECT_EQ(again.constData(), viewed) << "a view is not a copy";
}

TEST(HeapArrayTest, ViewKeepsItsBytesWhenTheBufferChangesOrEnds)
{
    auto heap = std::make_unique<clsHeapArray>();
    heap->Init(1024, 1024);
    PlaceAll(*heap, "abc");
    QByteArray view = heap->CreateReference();

    PlaceAll(*heap, "d");
    PlaceAll(*heap, Letters(2000, 'e'));
    EXPECT_EQ(view, QByteArray("abc"));
    EXPECT_EQ(UsedBytes(*heap), "abcd" + Letters(2000, 'e'));
    heap->Clear();
    EXPECT_EQ(view, QByteArray("abc"));
    heap->DestoryReference(view);

    PlaceAll(*heap, "late");
    QByteArray outliving = heap->CreateReference();
    heap.reset();
    EXPECT_EQ(outliving, QByteArray("late"));
}
