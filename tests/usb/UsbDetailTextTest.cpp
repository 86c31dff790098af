// The detail lines of each node kind, against golden exports and the rules
// of the lines that only some records make.

#include "UsbReportFixture.h"

#include "usb/UsbDetailText.h"
#include "usb/UsbDeviceDetail.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

using namespace usbtest;

namespace {

class UsbDetailTextTest : public ::testing::Test {
protected:
    // Grouped numbers follow the locale; these tests fix one.
    void SetUp() override
    {
        m_previous = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(m_previous); }

    static QStringList Texts(const UsbDetailLines& lines)
    {
        QStringList texts;
        for (qint32 i = 0; i < lines.Lines().size(); ++i)
            texts.append(QString(lines.Depth(i), QLatin1Char('\t')) + lines.Lines()[i].Text);
        return texts;
    }

    static QStringList DeviceBlock(const USBDeviceInfo& device)
    {
        UsbDetailLines lines;
        AddDeviceDetails(lines, UsbDetailLines::TopLevel, device, SampleNames());
        return Texts(lines);
    }

    static QStringList Node(const USBNodeList& list, qint32 index)
    {
        return Texts(UsbNodeDetails(list, index, SampleNames()));
    }

private:
    QLocale m_previous;
};

TEST_F(UsbDetailTextTest, EachNodeExportsItsGoldenLines)
{
    SampleNodes nodes;
    const USBNodeList list = SampleList(&nodes);
    const struct {
        qint32 node;
        const char* golden;
    } cases[] = {
        {nodes.controller, "controller.txt"}, {nodes.rootHub, "roothub.txt"}, {nodes.hub, "hub.txt"},
        {nodes.hubPorts[2], "emptyport.txt"}, {nodes.printer, "printer.txt"}, {nodes.keyboard, "keyboard.txt"}};
    for (const auto& c : cases) {
        QFile golden(QStringLiteral(QV_USB_GOLDEN "/") + c.golden);
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << c.golden;
        const QByteArray actual = UsbNodeDetails(list, c.node, SampleNames()).ExportBytes();
        const QByteArray expected = golden.readAll();
        if (actual != expected) {
            // Left for a person to compare with the golden file.
            QDir().mkpath(QStringLiteral("usb-golden-actual"));
            QFile out(QStringLiteral("usb-golden-actual/") + c.golden);
            if (out.open(QIODevice::WriteOnly))
                out.write(actual);
        }
        EXPECT_EQ(actual, expected) << c.golden << " differs; the actual lines are in usb-golden-actual/";
    }
}

TEST_F(UsbDetailTextTest, HubDeviceBlockIsMadeBeforeTheHubLinesButShownAsASecondTopLine)
{
    SampleNodes nodes;
    const USBNodeList list = SampleList(&nodes);
    const UsbDetailLines lines = UsbNodeDetails(list, nodes.hub, SampleNames());
    QStringList top;
    for (const UsbDetailLine& line : lines.Lines())
        if (line.Parent == UsbDetailLines::TopLevel)
            top.append(line.Text);
    EXPECT_EQ(top, QStringList({"Hub", "USB Device Data"}));
    EXPECT_EQ(lines.Lines()[2].Text, "Name: 1-1");
    EXPECT_EQ(lines.Lines()[2].Parent, 1);
    EXPECT_EQ(lines.Lines().last().Text, "Device connected to this port can be removed: No");
    EXPECT_EQ(lines.Depth(qint32(lines.Lines().size() - 1)), 3);
}

TEST_F(UsbDetailTextTest, RootAndMultiInterfaceParentShowOneLineAndUnknownNodesNone)
{
    NodeListBuilder builder;
    const qint32 parent = builder.AddMIParent(0);
    builder.list.Nodes[builder.list.NodeCount].Kind = 8;
    EXPECT_EQ(Node(builder.list, 0),
              QStringList({"This is the root node. Select a child node in the above list for more information."}));
    EXPECT_EQ(Node(builder.list, parent), QStringList({"This is the parent of a multi-interface node. Select a child "
                                                       "node in the above list for more information."}));
    for (const qint32 index : {-1, builder.list.NodeCount, USBNullIndex, 49, 50})
        EXPECT_TRUE(Node(builder.list, index).isEmpty()) << index;
    // A record index past the used records shows nothing rather than reading past them.
    builder.AddPort({}, 0);
    builder.list.Nodes[builder.list.NodeCount - 1].DataIndex = 5;
    EXPECT_TRUE(Node(builder.list, builder.list.NodeCount - 1).isEmpty());
}

TEST_F(UsbDetailTextTest, ValueTextsOfHubControllerAndPortFields)
{
    USBHubInfo hub;
    hub.NumberOfPorts = 0;
    hub.PortRemovable = {true, false};
    hub.PowerSwitchingMode = 3;
    hub.OverCurrentMode = 3;
    hub.PowerOnToPowerGood = 50;
    hub.HubControlCurrent = 1234;
    NodeListBuilder builder;
    const qint32 controller = builder.AddController({0, "HCD0", "", "", "", "", ""}, 0);
    const qint32 rootHub = builder.AddRootHub(hub, controller);
    const qint32 port = builder.AddPort({"", 3, false, 11}, rootHub);
    const qint32 negative = builder.AddPort({"", 4, false, -2}, rootHub);

    const QStringList controllerLines = Node(builder.list, controller);
    EXPECT_TRUE(controllerLines.contains("\tDevice Driver Description: [None]"));
    EXPECT_TRUE(controllerLines.contains("\t\tDevice Class GUID Key: "));
    EXPECT_TRUE(controllerLines.contains("\t\tInterface Class GUID Key: [None]"));
    EXPECT_TRUE(controllerLines.contains("\tController Index: 0"));

    const QStringList hubLines = Node(builder.list, rootHub);
    for (const char* line :
         {"\tPower switching mode: 3 - [Unknown]", "\tOver-current protection mode: 3 - <Unknown>",
          "\tPower on time interval: 100 ms", "\tHub control current mA: 1,234 mA", "\tHub is externally powered: Yes"})
        EXPECT_TRUE(hubLines.contains(line)) << line;
    // No ports: "Ports" stands alone whatever the removable flags hold.
    EXPECT_EQ(hubLines.last(), "\tPorts");

    // A hub whose descriptor could not be read states none of its values.
    hub.PowerOnToPowerGood = USBHubInfo::kNotRead;
    NodeListBuilder unread;
    const QStringList unreadLines =
        Node(unread.list, unread.AddRootHub(hub, unread.AddController({0, "HCD0", "", "", "", "", ""}, 0)));
    for (const char* line :
         {"\tPower switching mode: (could not be read)", "\tOver-current protection mode: (could not be read)",
          "\tPower on time interval: (could not be read)", "\tHub control current mA: (could not be read)",
          "\tIs a component of a compound device: (could not be read)", "\tHub is externally powered: Yes"})
        EXPECT_TRUE(unreadLines.contains(line)) << line;

    EXPECT_EQ(Node(builder.list, port).last(), "\tConnected Device Status: 11 - [Unknown]");
    EXPECT_EQ(Node(builder.list, negative).last(), "\tConnected Device Status: -2 - [Unknown]");
}

TEST_F(UsbDetailTextTest, DescriptorLinesFollowTheFieldCount)
{
    USBDeviceInfo device = SamplePrinter();
    device.DeviceDescriptor.FieldCount = 0;
    QStringList lines = DeviceBlock(device);
    EXPECT_EQ(lines[lines.indexOf("Device Descriptor") + 1], "\t[None]");

    device.DeviceDescriptor.FieldCount = 6;
    lines = DeviceBlock(device);
    const qsizetype at = lines.indexOf("Device Descriptor");
    EXPECT_EQ(lines[at + 5], "\tControl end point max packet size: 64");
    EXPECT_EQ(lines[at + 6], "Current configuration value:1");

    USBInterfaceDescriptorInfo bare;
    device.Configuration.Interfaces = {{bare, {}}};
    lines = DeviceBlock(device);
    const qsizetype descriptor = lines.indexOf("\t\tDescriptor", lines.indexOf("\tInterface 1"));
    EXPECT_EQ(lines[descriptor + 1], "\t\t\tInterface sub class and protocol meaning: class 0, subclass 0, protocol 0");
}

TEST_F(UsbDetailTextTest, ClassAndConfigurationAttributeTexts)
{
    const struct {
        quint8 deviceClass;
        const char* line;
    } classes[] = {{0,
                    "\tDevice class:00h - Configuration interfaces specify own class information, interfaces operate "
                    "independently"},
                   {255, "\tDevice class:FFh - Device class is vendor specific"},
                   {9, "\tDevice class:09h"}};
    for (const auto& c : classes) {
        USBDeviceInfo device = SamplePrinter();
        device.DeviceDescriptor.DeviceClass = c.deviceClass;
        EXPECT_TRUE(DeviceBlock(device).contains(c.line)) << c.line;
    }

    const struct {
        quint8 attributes;
        QStringList children;
        bool maxPower;
    } configurations[] = {
        {0x80, {"Bus-powered"}, true}, {0xE0, {"Self-powered", "Remote wakeup"}, false}, {0x00, {}, true}};
    for (const auto& c : configurations) {
        USBDeviceInfo device = SamplePrinter();
        device.Configuration.Descriptor.Attributes = c.attributes;
        device.Configuration.Descriptor.MaxPower = 50;
        const QStringList lines = DeviceBlock(device);
        const qsizetype at = lines.indexOf("\t\tAttributes " + HexEx(c.attributes, 2) + "h");
        ASSERT_GE(at, 0);
        for (qsizetype i = 0; i < c.children.size(); ++i)
            EXPECT_EQ(lines[at + 1 + i], "\t\t\t" + c.children[i]);
        EXPECT_EQ(lines.contains("\t\tMaximum power consumption:100 mA"), c.maxPower) << int(c.attributes);
    }
}

TEST_F(UsbDetailTextTest, CountsWithoutTheirArraysAndEmptyPartsStayQuiet)
{
    USBDeviceInfo device = SamplePrinter();
    device.PipeCount = 0;
    device.HasConfiguration = false;
    QStringList lines = DeviceBlock(device);
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"Pipes", "\t[None]"}));

    // Counts that promise more than the arrays hold make only the lines the arrays carry.
    device = SamplePrinter();
    device.PipeCount = 5;
    device.Pipes.clear();
    device.Configuration.Descriptor.NumInterfaces = 3;
    device.Configuration.Interfaces.clear();
    lines = DeviceBlock(device);
    EXPECT_EQ(lines[lines.indexOf("Pipes") + 1], "Configuration");
    EXPECT_EQ(lines.last(), "\t\t\tSelf-powered");
    EXPECT_FALSE(lines.contains("\tInterface 1"));

    device = SamplePrinter();
    device.Configuration.Descriptor.NumInterfaces = 0;
    lines = DeviceBlock(device);
    EXPECT_EQ(lines.indexOf("\tInterface 1"), -1);
    EXPECT_EQ(lines[lines.indexOf("Configuration") + 1], "\tDescriptor");
}

TEST(UsbHexTest, HexTextsOfEachType)
{
    EXPECT_EQ(HexEx(quint8(10)), "0A");
    EXPECT_EQ(HexEx(qint16(10)), "000A");
    EXPECT_EQ(HexEx(qint16(-1)), "FFFF");
    EXPECT_EQ(HexEx(qint32(4660), 2), "1234");
    EXPECT_EQ(HexEx(qint32(-2)), "FFFFFFFE");
    EXPECT_EQ(HexEx(quint8(0x5), 3), "005");
    EXPECT_EQ(HexEx(1.0f), "0000803F");
    EXPECT_EQ(HexEx(1.0), "000000000000F03F");
    EXPECT_EQ(HexByte(10), "0A");
    EXPECT_EQ(HexByte(0xFF), "FF");
}

} // namespace
