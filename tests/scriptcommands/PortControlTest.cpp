// The port control commands on a pseudo-terminal as the serial port: the line
// speed read back from the device, the line functions where the device has
// them, the status words and the switches.

#include "../script/SimpleRun.h"
#include "support/ConnectionFixture.h"
#include "support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <termios.h>

using namespace script;

namespace {

class PortControlTest : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        processor.setCommuncationsObject(connection.get());
        ASSERT_FALSE(terminal.SlavePath().isEmpty());
        UsePort(terminal.SlavePath(), true);
        ASSERT_EQ(connection->ExplicitOpenPorts(), clsCommuncation::OpenDone);
    }

    speed_t DeviceSpeed() const
    {
        termios settings{};
        EXPECT_EQ(::tcgetattr(connection->GetPortHandle(), &settings), 0);
        return ::cfgetospeed(&settings);
    }

    ScriptRun Run(const char* script) { return RunSimple(processor, QString::fromLatin1(script)); }

    porttest::PseudoTerminal terminal;
    clsScriptProcessor processor;
};

TEST_F(PortControlTest, TheLineSpeedCommandChangesTheDeviceAndGivesTheRateAsAValue)
{
    EXPECT_EQ(Run("<BAUDB 19200>").status, 0);
    EXPECT_EQ(connection->CommSettings->BaudRate(), 19200);
    EXPECT_EQ(DeviceSpeed(), speed_t(B19200)) << "the port was opened again at the new rate";

    const ScriptRun nested = Run("<DECLARE @b><SET @b (BAUDB 38400)><@b>|<SET @b (BAUDB)><@b>");
    EXPECT_EQ(nested.status, 0);
    EXPECT_EQ(nested.bytes, QByteArray("\x96\x00|\x96\x00", 5));
    EXPECT_EQ(DeviceSpeed(), speed_t(B38400));

    EXPECT_EQ(Run("<BAUDB 74>").status, ErrBelowMinimum);
    EXPECT_EQ(Run("<BAUDB 1048576>").status, ErrAboveMaximum);
    EXPECT_EQ(DeviceSpeed(), speed_t(B38400));
}

TEST_F(PortControlTest, LineFunctionsActWhereTheDeviceHasThemAndFailClearlyWhereNot)
{
    int lines = 0;
    const bool modemLines = ::ioctl(connection->GetPortHandle(), TIOCMGET, &lines) == 0;
    const int32_t lineResult = modemLines ? 0 : ErrWindows;
    const struct {
        const char* script;
        int32_t status;
    } cases[] = {
        {"<SERIALCONTROL 'setxoff'>", 0},
        {"<SERIALCONTROL 'SETXON'>", 0},
        {"<SERIALCONTROL 'SetBreak'>", 0},
        {"<SERIALCONTROL 'CLRBREAK'>", 0},
        {"<SERIALCONTROL 'setdtr'>", lineResult},
        {"<SERIALCONTROL 'CLRDTR'>", lineResult},
        {"<SERIALCONTROL 'SETRTS'>", lineResult},
        {"<SERIALCONTROL 'CLRRTS'>", lineResult},
        {"<SERIALCONTROL 'DTR'>", ErrMalformedParameter},
        {"<SERIALCONTROL SETDTR>", ErrWrongParameterType},
        {"<SERIALCONTROL>", ErrNotEnoughParameters},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.script).status, c.status) << c.script;
    if (modemLines) {
        EXPECT_EQ(Run("<SERIALCONTROL 'SETDTR'><SERIALCONTROL 'CLRRTS'>").status, 0);
        ASSERT_EQ(::ioctl(connection->GetPortHandle(), TIOCMGET, &lines), 0);
        EXPECT_TRUE(lines & TIOCM_DTR);
        EXPECT_FALSE(lines & TIOCM_RTS);
    }

    connection->ClosePorts(true);
    EXPECT_EQ(Run("<SERIALCONTROL SETDTR>").status, 0) << "off a serial port the word is not even read";
}

TEST_F(PortControlTest, PortInfoGivesStatusWordsAndNamesOfTheOpenPort)
{
    const ScriptRun run = Run("<PORTINFO 16>|<PORTINFO 999>|<PORTINFO 33>|<PORTINFO 62>|");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.bytes, QByteArray("\x01||||"));
    EXPECT_FALSE(Run("<PORTINFO 1>").bytes.isEmpty()) << "the modem lines, whatever they are";
    connection->ClosePorts(true);
    EXPECT_EQ(Run("<PORTINFO 16>").bytes, QByteArray(1, '\0'));
}

TEST_F(PortControlTest, SwitchesTakeOnOrOffAndTheRecycleLeavesASimpleRunAlone)
{
    EXPECT_EQ(Run("<POLLENABLED on>").status, 0);
    EXPECT_TRUE(connection->PollEnabled());
    EXPECT_EQ(Run("<POLLENABLED 'Off'>").status, 0);
    EXPECT_FALSE(connection->PollEnabled());
    for (const char* script : {"<POLLENABLED ONE>", "<POLLENABLED 1>", "<LEAVEPORTSOPEN 'O'>"})
        EXPECT_EQ(Run(script).status, ErrUnrecognizedCommand) << script;

    EXPECT_EQ(Run("<RECYCLEIO x>").status, ErrTooManyParameters);
    connection->ClosePorts(true);
    EXPECT_EQ(Run("<RECYCLEIO>").status, 0);
    EXPECT_FALSE(connection->bolPortIsOpen) << "a simple run does not open the port";

    EXPECT_EQ(Run("<LEAVEPORTSOPEN ON>").status, 0);
    EXPECT_TRUE(connection->bolPortIsOpen) << "reopened as the option now says";
    EXPECT_EQ(Run("<LEAVEPORTSOPEN off>").status, 0);
    EXPECT_FALSE(connection->CommSettings->LeavePortsOpen());
    EXPECT_FALSE(connection->bolPortIsOpen);
}

} // namespace
