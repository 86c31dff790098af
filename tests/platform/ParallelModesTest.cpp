// The parallel port's IEEE 1284 requests against a driver the test stands in
// for, and the device ID the kernel's probe shows.

#include "platform/ParallelModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <linux/parport.h>
#include <set>

namespace {

using namespace platform;

class FakeDriver final : public ParallelDriver {
public:
    std::set<int> accepted;
    std::optional<int> current;
    bool initializes = true;
    QByteArray id;
    std::vector<int> negotiated;

    bool Negotiate(int mode) override
    {
        negotiated.push_back(mode);
        if (!accepted.contains(mode))
            return false;
        current = mode;
        return true;
    }
    std::optional<int> CurrentMode() override { return current; }
    bool Initialize() override { return initializes; }
    QByteArray DeviceId() override { return id; }
};

std::optional<ParallelModeMasks> Negotiated(ParallelRequests& requests, ParallelModeMasks asked)
{
    return ParallelModeMasks::FromBytes(requests.Answer(ParallelRequest::Negotiate, 0, asked.ToBytes()));
}

} // namespace

TEST(ParallelModesTest, MaskRecordIsReadMaskThenWriteMaskLittleEndian)
{
    EXPECT_EQ(ParallelModeMasks({0x0104, 0x0002}).ToBytes(), QByteArray::fromHex("04010200"));
    const auto back = ParallelModeMasks::FromBytes(QByteArray::fromHex("04010200"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->read, 0x0104);
    EXPECT_EQ(back->write, 0x0002);
    EXPECT_FALSE(ParallelModeMasks::FromBytes(QByteArray::fromHex("040102")));
    EXPECT_FALSE(ParallelModeMasks::FromBytes(QByteArray::fromHex("0401020000")));
}

TEST(ParallelModesTest, NegotiationGrantsTheBestRequestedModeThePrinterTakesInEachDirection)
{
    const struct {
        const char* what;
        std::set<int> accepted;
        ParallelModeMasks asked;
        std::optional<ParallelModeMasks> granted;
        int leftIn;
    } cases[] = {
        {"nibble back, compatibility forward",
         {IEEE1284_MODE_NIBBLE, IEEE1284_MODE_COMPAT},
         {4, 1},
         {{4, 1}},
         IEEE1284_MODE_COMPAT},
        {"ECP preferred over byte and nibble",
         {IEEE1284_MODE_ECP, IEEE1284_MODE_BYTE, IEEE1284_MODE_NIBBLE, IEEE1284_MODE_COMPAT},
         {4 | 16 | 128, 2},
         {{128, 2}},
         IEEE1284_MODE_COMPAT},
        {"byte refused: nibble",
         {IEEE1284_MODE_NIBBLE, IEEE1284_MODE_COMPAT},
         {4 | 16, 1},
         {{4, 1}},
         IEEE1284_MODE_COMPAT},
        {"forward only: nothing back", {IEEE1284_MODE_COMPAT}, {4, 2}, {{0, 2}}, IEEE1284_MODE_COMPAT},
        {"EPP forward", {IEEE1284_MODE_EPP, IEEE1284_MODE_COMPAT}, {0, 32 | 1}, {{0, 32}}, IEEE1284_MODE_EPP},
        {"nothing taken", {}, {4, 1}, std::nullopt, -1},
        {"nothing asked", {IEEE1284_MODE_COMPAT}, {0, 0}, std::nullopt, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDriver driver;
        driver.accepted = c.accepted;
        ParallelRequests requests(driver);
        const auto granted = Negotiated(requests, c.asked);
        ASSERT_EQ(granted.has_value(), c.granted.has_value());
        if (!granted)
            continue;
        EXPECT_EQ(granted->read, c.granted->read);
        EXPECT_EQ(granted->write, c.granted->write);
        EXPECT_EQ(driver.current, c.leftIn) << "writes use the forward mode";
    }
}

TEST(ParallelModesTest, ModesInForceAreTheGrantedOnesElseTheDriversMode)
{
    FakeDriver driver;
    ParallelRequests requests(driver);
    EXPECT_TRUE(requests.Answer(ParallelRequest::GetMode, 0, {}).isEmpty()) << "a driver that cannot tell";

    driver.current = IEEE1284_MODE_COMPAT;
    EXPECT_EQ(requests.Answer(ParallelRequest::GetMode, 0, {}), ParallelModeMasks({0, 2}).ToBytes());
    driver.current = IEEE1284_MODE_ECP;
    EXPECT_EQ(requests.Answer(ParallelRequest::GetMode, 0, {}), ParallelModeMasks({128, 128}).ToBytes());

    driver.accepted = {IEEE1284_MODE_BYTE, IEEE1284_MODE_COMPAT};
    ASSERT_TRUE(Negotiated(requests, {16, 1}));
    EXPECT_EQ(requests.Answer(ParallelRequest::GetMode, 0, {}), ParallelModeMasks({16, 1}).ToBytes())
        << "the driver is back in compatibility mode, but the reverse mode stays granted";
}

TEST(ParallelModesTest, DeviceIdRequestsAndInitialisation)
{
    FakeDriver driver;
    ParallelRequests requests(driver);
    for (const int32_t code :
         {ParallelRequest::QueryDeviceIdSize, ParallelRequest::QueryDeviceId, ParallelRequest::QueryRawDeviceId})
        EXPECT_TRUE(requests.Answer(code, 0, {}).isEmpty()) << "no printer found by the probe: " << code;

    driver.id = "MFG:Acme;MDL:K1;";
    EXPECT_EQ(requests.Answer(ParallelRequest::QueryDeviceIdSize, 0, {}), QByteArray::fromHex("10000000"));
    EXPECT_EQ(requests.Answer(ParallelRequest::QueryDeviceId, 0, {}), driver.id);
    EXPECT_EQ(requests.Answer(ParallelRequest::QueryRawDeviceId, 0, {}), QByteArray::fromHex("0012") + driver.id);

    EXPECT_FALSE(requests.Answer(ParallelRequest::SetInformation, 1, {}).isEmpty());
    driver.initializes = false;
    EXPECT_TRUE(requests.Answer(ParallelRequest::SetInformation, 1, {}).isEmpty());
    EXPECT_TRUE(requests.Answer(0x1B0004, 0, {}).isEmpty()) << "not a parallel request";
    EXPECT_TRUE(requests.Answer(ParallelRequest::Negotiate, 0, "abc").isEmpty()) << "a record of the wrong size";
}

TEST(ParallelModesTest, ProbeIdJoinsTheKeyLinesAndIgnoresTheRest)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("sys/dev/parport/parport1")));
    QFile probe(root.filePath(QStringLiteral("sys/dev/parport/parport1/autoprobe")));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    probe.write("CLASS:PRINTER;\nMODEL:K1 Kiosk;\nMANUFACTURER:Acme;\nnot a key line\nCOMMAND SET:ESC;\n");
    probe.close();
    EXPECT_EQ(ParportProbeDeviceId(root.path(), 1), QByteArray("CLASS:PRINTER;MODEL:K1 Kiosk;MANUFACTURER:Acme;"
                                                               "COMMAND SET:ESC;"));
    EXPECT_TRUE(ParportProbeDeviceId(root.path(), 0).isEmpty()) << "no such port";
}
