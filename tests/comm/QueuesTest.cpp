#include "comm/clsByteCollection.h"
#include "comm/clsQueue.h"
#include "support/QtPrinters.h"
#include "support/Raises.h"

#include <gtest/gtest.h>

#include <functional>

TEST(QueueTest, GivesValuesOfAnyKindBackInArrivalOrder)
{
    clsQueue queue;
    const QByteArray bytes("\x00\xFF", 2);
    queue.Enqueue(1);
    queue.Enqueue(QStringLiteral("a"));
    queue.Enqueue(bytes);
    queue.Enqueue(2.5);

    EXPECT_EQ(queue.Dequeue(), QVariant(1));
    EXPECT_EQ(queue.Peek(), QVariant(QStringLiteral("a")));
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.colValues, QVariantList({QStringLiteral("a"), bytes, 2.5}));
    EXPECT_EQ(queue.Dequeue(), QVariant(QStringLiteral("a")));
    EXPECT_EQ(queue.Dequeue(), QVariant(bytes));
    EXPECT_EQ(queue.Dequeue(), QVariant(2.5));
    EXPECT_EQ(queue.Count(), 0);
}

TEST(QueueTest, TakingFromAnEmptyQueueIsRefused)
{
    clsQueue queue;
    const auto expectRefused = [&queue] {
        for (const std::function<void()>& take :
             {std::function<void()>([&] { queue.Dequeue(); }), std::function<void()>([&] { queue.Peek(); })})
            EXPECT_TRUE(qvtest::Raises(take, 9, QStringLiteral("clsQueue"), QStringLiteral("Subscript out of range")));
    };
    expectRefused();
    queue.Enqueue(1);
    queue.Enqueue(2);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    expectRefused();
}

TEST(ByteCollectionTest, AddKeepsTheFirstDataAndAddOrUpdateReplacesIt)
{
    clsByteCollection collection;
    QByteArray data;
    EXPECT_EQ(collection.Add("first", "key"), clsByteCollection::Done);
    EXPECT_EQ(collection.Add("second", "key"), clsByteCollection::KeyPresent);
    EXPECT_EQ(collection.Item("key", data), clsByteCollection::Done);
    EXPECT_EQ(data, QByteArray("first"));

    EXPECT_EQ(collection.AddOrUpdate("third", "key"), clsByteCollection::Done);
    EXPECT_EQ(collection.Update("fourth", "key"), clsByteCollection::Done);
    EXPECT_EQ(collection.AddOrUpdate("new", "other"), clsByteCollection::Done);
    EXPECT_EQ(collection.Count(), 2);
    collection.Item("key", data);
    EXPECT_EQ(data, QByteArray("fourth"));
    collection.Item("other", data);
    EXPECT_EQ(data, QByteArray("new"));
}

TEST(ByteCollectionTest, KeysMatchOnlyWithTheSameLengthAndBytes)
{
    const struct {
        QByteArray one;
        QByteArray other;
    } pairs[] = {{"\x41", "\x41\x42"},
                 {"", QByteArray(1, '\0')},
                 {"a", "A"},
                 {QByteArray("\x00\x01", 2), QByteArray("\x00\x02", 2)}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.one.toHex().toStdString() + " / " + pair.other.toHex().toStdString());
        clsByteCollection collection;
        EXPECT_EQ(collection.Add("one", pair.one), clsByteCollection::Done);
        EXPECT_EQ(collection.Add("other", pair.other), clsByteCollection::Done);
        QByteArray data;
        collection.Item(pair.one, data);
        EXPECT_EQ(data, QByteArray("one"));
        collection.Item(pair.other, data);
        EXPECT_EQ(data, QByteArray("other"));
    }
}

TEST(ByteCollectionTest, MissingKeysAreReportedAndChangeNothing)
{
    clsByteCollection collection;
    collection.Add("kept", "here");
    QByteArray data("untouched");

    EXPECT_EQ(collection.Update("x", "absent"), clsByteCollection::KeyNotFound);
    EXPECT_EQ(collection.Remove("absent"), clsByteCollection::KeyNotFound);
    EXPECT_EQ(collection.Item("absent", data), clsByteCollection::KeyNotFound);
    EXPECT_FALSE(collection.Exists("absent"));
    EXPECT_EQ(data, QByteArray("untouched"));
    EXPECT_EQ(collection.Count(), 1);
}

TEST(ByteCollectionTest, RemoveAndClearDropEntriesAndKeepTheRest)
{
    clsByteCollection collection;
    for (const char* key : {"1", "2", "3"})
        collection.Add(QByteArray("data ") + key, key);

    EXPECT_EQ(collection.Remove("1"), clsByteCollection::Done);
    QByteArray data;
    EXPECT_EQ(collection.Item("1", data), clsByteCollection::KeyNotFound);
    EXPECT_EQ(collection.Count(), 2);
    for (const char* key : {"2", "3"}) {
        EXPECT_EQ(collection.Item(key, data), clsByteCollection::Done);
        EXPECT_EQ(data, QByteArray("data ") + key);
    }
    EXPECT_EQ(collection.Add("again", "1"), clsByteCollection::Done);

    collection.Clear();
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_FALSE(collection.Exists("2"));
    EXPECT_EQ(collection.Add("fresh", "2"), clsByteCollection::Done);
}
