#include "comm/PortListBuilder.h"

#include "support/ConnectionFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using comm::BuildPortsList;
using comm::PortListChoice;
using platform::PortDevice;

namespace {

// Out of order on purpose: the device list must come out in number order.
const QList<PortDevice> kSerial{{"COM10:", "/dev/ttyACM0"}, {"COM1:", "/dev/ttyS0"}, {"COM2:", "/dev/ttyUSB0"}};
const QList<PortDevice> kParallel{{"LPT1:", "/dev/lp0"}};

QStringList Build(const QList<PortDevice>& serial, const QList<PortDevice>& parallel, const PortListChoice& choice,
                  QStringList* traces = nullptr)
{
    return BuildPortsList(serial, parallel, choice, [traces](const QString& tag) {
        if (traces)
            traces->append(tag);
    });
}

TEST(PortListBuilderTest, EntriesFollowTheChoice)
{
    const struct {
        const char* name;
        QList<PortDevice> serial;
        QList<PortDevice> parallel;
        PortListChoice choice;
        QStringList ports;
    } cases[] = {
        {"device list",
         kSerial,
         kParallel,
         {.BolSelectSerial = true, .BolSelectParallel = true},
         {"COM1: (/dev/ttyS0)", "COM2: (/dev/ttyUSB0)", "COM10: (/dev/ttyACM0)", "LPT1: (/dev/lp0)"}},
        {"device list, serial only",
         kSerial,
         kParallel,
         {.BolSelectSerial = true},
         {"COM1: (/dev/ttyS0)", "COM2: (/dev/ttyUSB0)", "COM10: (/dev/ttyACM0)"}},
        {"device list, parallel and the fixed entries",
         kSerial,
         kParallel,
         {.BolSelectParallel = true, .BolSelectNetwork = true, .BolSelectEmulation = true},
         {"LPT1: (/dev/lp0)", "Network Device...", "Emulation Mode"}},
        {"probing",
         kSerial + QList<PortDevice>{{"COM65:", "/dev/ttyUSB7"}},
         kParallel + QList<PortDevice>{{"LPT3:", "/dev/parport2"}},
         {.bolNonStandardEnum = true, .BolSelectSerial = true, .BolSelectParallel = true},
         {"COM1:", "COM2:", "COM10:", "LPT1:", "LPT3:"}},
        {"probing, parallel and emulation",
         kSerial,
         kParallel,
         {.bolNonStandardEnum = true, .BolSelectParallel = true, .BolSelectEmulation = true},
         {"LPT1:", "Emulation Mode"}},
        {"probing finds nothing",
         {},
         {},
         {.bolNonStandardEnum = true, .BolSelectSerial = true, .BolSelectParallel = true},
         {}},
        {"device list finds nothing",
         {},
         {},
         {.BolSelectSerial = true, .BolSelectParallel = true, .BolSelectNetwork = true},
         {"Network Device..."}},
        {"nothing chosen", kSerial, kParallel, {.bolNonStandardEnum = true}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Build(c.serial, c.parallel, c.choice), c.ports) << c.name;
}

TEST(PortListBuilderTest, ProbingTracesEverySerialNumberAndEveryParallelPort)
{
    QStringList traces;
    Build({{"COM1:", "/dev/ttyS0"}, {"COM3:", "/dev/ttyUSB0"}}, {{"LPT2:", "/dev/parport1"}},
          {.bolNonStandardEnum = true, .BolSelectSerial = true, .BolSelectParallel = true}, &traces);

    ASSERT_EQ(traces.size(), 64 + 1);
    EXPECT_EQ(traces.mid(0, 3), QStringList({"COMPORTBUILD:COM1:", "COMPORTFAIL:COM2:2", "COMPORTBUILD:COM3:"}));
    EXPECT_EQ(traces.mid(63), QStringList({"COMPORTFAIL:COM64:2", "LPTPORTBUILD:LPT2::/dev/parport1"}));
}

TEST(PortListBuilderTest, TheDeviceListIsNotTraced)
{
    QStringList traces;
    Build(kSerial, kParallel, {.BolSelectSerial = true, .BolSelectParallel = true}, &traces);
    EXPECT_TRUE(traces.isEmpty());
}

using PortListConnectionTest = ConnectionFixture;

TEST_F(PortListConnectionTest, PassesEachChoiceOn)
{
    // USB printers and printer drivers add nothing yet.
    EXPECT_EQ(connection->strCreatePortsList(true, false, false, true, true, true, true),
              QStringList({"Network Device...", "Emulation Mode"}));
    EXPECT_EQ(connection->strCreatePortsList(false, false, false, true, false, true, true),
              QStringList({"Emulation Mode"}));
    EXPECT_EQ(connection->strCreatePortsList(false, false, false, false, true, false, false),
              QStringList({"Network Device..."}));
}

} // namespace
