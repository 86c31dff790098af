#include "platform/IcmpEcho.h"

#include <gtest/gtest.h>

using platform::IcmpEchoResult;

TEST(IcmpEchoTest, RequestCarriesTypeSequenceAndAtMostTheLargestDataBlock)
{
    const QByteArray request = platform::BuildEchoRequest(0x1234, QByteArray("abc"));
    EXPECT_EQ(request, QByteArray::fromHex("0800000000001234") + "abc");

    const QByteArray large(platform::kMaxEchoData + 10, 'x');
    EXPECT_EQ(platform::BuildEchoRequest(1, large).size(), 8 + platform::kMaxEchoData);
}

TEST(IcmpEchoTest, OnlyAnEchoReplyWithTheSequenceGivesData)
{
    const QByteArray header = QByteArray::fromHex("0000abcd99990007");
    const struct {
        QByteArray message;
        std::optional<QByteArray> data;
    } cases[] = {
        {header + "ping data", QByteArray("ping data")},
        {header, QByteArray()},
        {QByteArray::fromHex("0000abcd99990008") + "x", std::nullopt}, // another sequence
        {QByteArray::fromHex("0800abcd99990007") + "x", std::nullopt}, // a request
        {QByteArray::fromHex("0301abcd99990007") + "x", std::nullopt}, // unreachable
        {QByteArray::fromHex("0001abcd99990007"), std::nullopt},       // a code other than 0
        {QByteArray::fromHex("00000000"), std::nullopt},               // cut short
        {QByteArray(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ReadEchoReply(c.message, 7), c.data) << c.message.toHex().constData();
}

TEST(IcmpEchoTest, LoopbackAnswersWithTheEchoData)
{
    const QByteArray data(32, '\0');
    const IcmpEchoResult result = platform::SendIcmpEcho(0x7F000001, data, 1500);
    if (result.outcome == IcmpEchoResult::Outcome::NotPermitted)
        GTEST_SKIP() << "this system does not let this user open ping sockets (net.ipv4.ping_group_range), error "
                     << result.systemError;
    ASSERT_EQ(result.outcome, IcmpEchoResult::Outcome::Reply);
    EXPECT_EQ(result.data, data);
    EXPECT_GE(result.roundTripMs, 0);
    EXPECT_LT(result.roundTripMs, 1500);
}
