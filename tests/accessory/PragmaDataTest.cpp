#include "accessory/clsPragmaData.h"
#include "core/RaisedError.h"

#include <gtest/gtest.h>

namespace {

// Every announcement, as key and value.
struct Announcements {
    explicit Announcements(clsPragmaData& data)
    {
        QObject::connect(&data, &clsPragmaData::DataChange, [this](int32_t key, QVariant& value) {
            seen.append({key, value});
        });
    }
    QList<int32_t> Keys() const
    {
        QList<int32_t> keys;
        for (const auto& [key, value] : seen)
            keys << key;
        return keys;
    }
    QList<std::pair<int32_t, QVariant>> seen;
};

} // namespace

TEST(PragmaDataTest, NumbersAreReadBigEndianAndCapped)
{
    const std::pair<QByteArray, double> cases[] = {
        {QByteArray("\x05", 1), 5},
        {QByteArray("\x01\x00", 2), 256},
        {QByteArray("\x00\x00\x01\x00", 4), 256},
        {"5", 53},
        {QByteArray(5, '\xFF'), 2147483647},
    };
    clsPragmaData data;
    for (const auto& [bytes, number] : cases) {
        data.SetPragmaData(clsPragmaData::Order, bytes);
        EXPECT_EQ(data.GetPragmaDataLogical(clsPragmaData::Order, false).toDouble(), number) << bytes.toHex().data();
    }
}

TEST(PragmaDataTest, DefaultsComeFromTheOwnerAndIconsFromTheLoader)
{
    clsPragmaData data([](const QByteArray& bytes) { return bytes == "image" ? QVariant(42) : QVariant(); });
    QList<int32_t> asked;
    QObject::connect(&data, &clsPragmaData::GrantDefaultLogical, [&](int32_t key, QVariant& value) {
        asked << key;
        if (key == clsPragmaData::Name)
            value = QStringLiteral("file");
    });
    EXPECT_FALSE(data.GetPragmaDataLogical(clsPragmaData::Name, false).isValid());
    EXPECT_EQ(data.GetPragmaDataLogical(clsPragmaData::Name, true).toString(), QStringLiteral("file"));
    EXPECT_FALSE(data.GetPragmaDataLogical(clsPragmaData::Icon, true).isValid()) << "no default for an icon";
    EXPECT_EQ(asked, QList<int32_t>{clsPragmaData::Name});

    data.SetPragmaData(clsPragmaData::Icon, "image");
    EXPECT_EQ(data.GetPragmaDataLogical(clsPragmaData::Icon, true).toInt(), 42);
    data.SetPragmaData(clsPragmaData::Icon, "not an image");
    EXPECT_FALSE(data.GetPragmaDataLogical(clsPragmaData::Icon, true).isValid());
    data.SetPragmaData(clsPragmaData::Name, QByteArray("Caf\xE9", 4));
    EXPECT_EQ(data.GetPragmaDataLogical(clsPragmaData::Name, true).toString(), QStringLiteral(u"Café"));
}

TEST(PragmaDataTest, EveryChangeIsAnnouncedOrKeptForLater)
{
    clsPragmaData data;
    Announcements heard(data);
    data.SetPragmaData(clsPragmaData::Name, "A");
    data.SetPragmaData(clsPragmaData::Name, QByteArray());
    EXPECT_EQ(heard.Keys(), (QList<int32_t>{clsPragmaData::Name, clsPragmaData::Name, clsPragmaData::Name}))
        << "a replaced value is announced as cleared and as set";
    data.ClearPragmaData(clsPragmaData::Name);
    EXPECT_EQ(heard.seen.size(), 3) << "clearing nothing announces nothing";

    heard.seen.clear();
    data.SetSignalChanges(false);
    for (const char* piece : {"1", "2", "3"})
        data.AppendPragmaData(clsPragmaData::Order, piece, 1);
    data.SetPragmaData(clsPragmaData::Name, "B");
    data.ClearPragmaData(clsPragmaData::Name);
    EXPECT_TRUE(heard.seen.isEmpty());
    data.SetSignalChanges(true);
    ASSERT_EQ(heard.Keys(), (QList<int32_t>{clsPragmaData::Name, clsPragmaData::Order}));
    EXPECT_EQ(heard.seen[1].second.toDouble(), 0x313233);
    data.SetSignalChanges(true);
    EXPECT_EQ(heard.seen.size(), 2) << "each pending key once";

    heard.seen.clear();
    data.ForceNotify();
    EXPECT_EQ(heard.Keys(), (QList<int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(PragmaDataTest, LockedKeysRefuseEveryWriterButAClearingOfLocks)
{
    clsPragmaData data;
    data.SetPragmaData(clsPragmaData::Silent, "on");
    data.SetLocked(clsPragmaData::Silent, true);
    data.SetPragmaData(clsPragmaData::Silent, "off");
    data.AppendPragmaData(clsPragmaData::Silent, "x", 1);
    data.ClearPragmaData(clsPragmaData::Silent);
    data.ClearAllPragmaData(false);
    EXPECT_EQ(data.GetPragmaData(clsPragmaData::Silent), "on");
    data.ClearAllPragmaData(true);
    EXPECT_FALSE(data.IsPopulated(clsPragmaData::Silent));
    EXPECT_FALSE(data.Locked(clsPragmaData::Silent));
}

TEST(PragmaDataTest, AppendTakesNoMoreThanItIsGivenAndKeysStayInRange)
{
    clsPragmaData data;
    data.AppendPragmaData(clsPragmaData::Option, "abc", 2);
    data.AppendPragmaData(clsPragmaData::Option, "de", 1000);
    EXPECT_EQ(data.GetPragmaData(clsPragmaData::Option), "abde");
    EXPECT_EQ(clsPragmaData::KeyOfWord("silent"), clsPragmaData::Silent);
    EXPECT_EQ(clsPragmaData::KeyOfWord("NAMES"), clsPragmaData::None);
    EXPECT_THROW(data.SetPragmaData(6, "x"), RaisedError);
    EXPECT_THROW(data.GetPragmaDataLogical(-1, true), RaisedError);
}
