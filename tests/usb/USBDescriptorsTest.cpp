#include "usb/USBDescriptors.h"
#include "usb/USBErrors.h"

#include "UsbTreeFixture.h"

#include <gtest/gtest.h>

namespace {

using usbtest::Bytes;

USBErrorRecord LastError() { return USBGetErrorList().Errors.value(USBGetErrorList().ErrorCount - 1); }

TEST(CheckReadRangeTest, RangesMustLieWithinTheBytes)
{
    const QByteArray four("abcd");
    const struct {
        QByteArray bytes;
        qint32 start, length;
        bool ok;
        qint32 startOut, lengthOut;
    } cases[] = {
        {four, USBNullIndex, 0, true, 0, 4},
        {four, 1, 0, true, 1, 3},
        {four, 3, 1, true, 3, 1},
        {four, 4, 0, false, 4, 0},
        {four, -1, 0, false, -1, 0},
        {four, 1, 4, false, 1, 4},
        {four, 0, -1, false, 0, -1},
        {QByteArray(), USBNullIndex, 0, false, USBNullIndex, 0},
    };
    for (const auto& c : cases) {
        qint32 start = c.start, length = c.length;
        EXPECT_EQ(CheckReadRange(c.bytes, start, length), c.ok) << c.start << " " << c.length;
        if (c.ok) {
            EXPECT_EQ((std::array{start, length}), (std::array{c.startOut, c.lengthOut}));
        }
    }
}

TEST(DescriptorReaderTest, LengthByteDecidesHowMuchIsReadAndIsChecked)
{
    const QByteArray endpoint = Bytes({0x07, 0x05, 0x81, 0x03, 0x08, 0x01, 0x0a, 0xee});
    USBRawEndpointDescriptor record;
    qint32 start = 0, length = 0;
    ASSERT_TRUE(ReadEndPointDescriptor(record, endpoint, start, length, true, true));
    EXPECT_EQ(record.wMaxPacketSize, 0x0108);
    EXPECT_EQ(record.bInterval, 10);
    EXPECT_EQ((std::array{start, length}), (std::array{7, 1}));

    // A short descriptor fills only what it covers; the rest keeps its value.
    USBRawEndpointDescriptor kept{9, 9, 9, 9, 0x9999, 9};
    start = 0, length = 0;
    ASSERT_TRUE(ReadEndPointDescriptor(kept, Bytes({0x05, 0x05, 0x02, 0x02, 0x40}), start, length, false, false));
    EXPECT_EQ(kept.bmAttributes, 2);
    EXPECT_EQ(kept.wMaxPacketSize, 0x9940) << "only the low byte was covered";
    EXPECT_EQ(kept.bInterval, 9);
    EXPECT_EQ((std::array{start, length}), (std::array{0, 0})) << "no advance asked";

    const struct {
        QByteArray bytes;
        qint32 start;
        qint32 location;
        qint32 code;
    } refused[] = {
        {Bytes({0x00, 0x05, 0x81}), 0, 2, USBError::InvalidData},
        {Bytes({0x08, 0x05, 0x81, 0x03, 0x08, 0x01, 0x0a, 0x00}), 0, 2, USBError::InvalidData},
        {Bytes({0x07, 0x05, 0x81}), 0, 2, USBError::InvalidData},
        {Bytes({0x07, 0x05}), 2, 1, USBError::DataError},
        {QByteArray(), USBNullIndex, 1, USBError::DataError},
    };
    for (const auto& c : refused) {
        ClearUSBErrors();
        qint32 at = c.start, left = 0;
        USBRawEndpointDescriptor untouched;
        EXPECT_FALSE(ReadEndPointDescriptor(untouched, c.bytes, at, left, true, true));
        EXPECT_EQ(LastError(), (USBErrorRecord{c.code, "ReadEndPointDescriptor", c.location, USBErrorKind::Internal}));
        EXPECT_EQ(untouched.bLength, 0);
    }
    ClearUSBErrors();
    USBRawInterfaceDescriptor interface;
    start = 0, length = 0;
    EXPECT_FALSE(ReadInterfaceDescriptor(interface, Bytes({0x0a, 4, 0, 0, 0, 0, 0, 0, 0, 0}), start, length, 1, 1));
    EXPECT_EQ(LastError().Source, "ReadInterfaceDescriptor");
}

TEST(ConfigurationReaderTest, ReadsInterfacesAndEndpointsPastClassDescriptors)
{
    // Two interfaces: a printer, then a vendor interface with a vendor descriptor before its endpoint.
    const QByteArray bytes =
        Bytes({0x09, 0x02, 0x2d, 0x00, 0x02, 0x01, 0x00, 0xc0, 0x32, 0x09, 0x04, 0x00, 0x00, 0x01, 0x07,
               0x01, 0x01, 0x00, 0x07, 0x05, 0x01, 0x02, 0x40, 0x00, 0x00, 0x09, 0x04, 0x01, 0x00, 0x01,
               0xff, 0x00, 0x00, 0x00, 0x04, 0x24, 0x01, 0x02, 0x07, 0x05, 0x83, 0x03, 0x10, 0x00, 0x01});
    ASSERT_EQ(bytes.size(), 0x2d);
    USBRawConfiguration configuration;
    ASSERT_TRUE(GetConnectedDeviceConfiguration(bytes, configuration));
    EXPECT_EQ(configuration.Descriptor.wTotalLength, 0x2d);
    ASSERT_EQ(configuration.Interfaces.size(), 2);
    EXPECT_EQ(configuration.Interfaces[0].Descriptor.bInterfaceClass, 7);
    EXPECT_EQ(configuration.Interfaces[1].Descriptor.bInterfaceClass, 0xff);
    ASSERT_EQ(configuration.Interfaces[1].Endpoints.size(), 1);
    EXPECT_EQ(configuration.Interfaces[1].Endpoints[0].bEndpointAddress, 0x83);

    // An audio interface's endpoint is nine bytes long; the interface after it is still found.
    const QByteArray audio = Bytes({0x09, 0x02, 0x24, 0x00, 0x02, 0x01, 0x00, 0x80, 0x32, 0x09, 0x04, 0x00,
                                    0x00, 0x01, 0x01, 0x02, 0x00, 0x00, 0x09, 0x05, 0x01, 0x09, 0xc8, 0x00,
                                    0x01, 0x00, 0x00, 0x09, 0x04, 0x01, 0x00, 0x00, 0x07, 0x01, 0x02, 0x00});
    ASSERT_EQ(audio.size(), 0x24);
    USBRawConfiguration withAudio;
    ASSERT_TRUE(GetConnectedDeviceConfiguration(audio, withAudio));
    ASSERT_EQ(withAudio.Interfaces.size(), 2);
    ASSERT_EQ(withAudio.Interfaces[0].Endpoints.size(), 1);
    EXPECT_EQ(withAudio.Interfaces[0].Endpoints[0].bLength, 7);
    EXPECT_EQ(withAudio.Interfaces[0].Endpoints[0].wMaxPacketSize, 0xc8);
    EXPECT_EQ(withAudio.Interfaces[1].Descriptor.bInterfaceClass, 7);

    USBRawConfiguration bare;
    ASSERT_TRUE(GetConnectedDeviceConfiguration(Bytes({0x09, 0x02, 0x09, 0x00, 0x00, 0x01, 0x00, 0x80, 0x32}), bare));
    EXPECT_TRUE(bare.Interfaces.isEmpty());
}

TEST(ConfigurationReaderTest, LyingLengthsAreRefusedWithoutReadingPastTheBytes)
{
    const QByteArray good = usbtest::KeyboardConfiguration();
    const struct {
        const char* what;
        QByteArray bytes;
        const char* source;
        qint32 location;
        qint32 code;
    } cases[] = {
        {"shorter than a configuration descriptor", good.left(8), "GetConnectedDeviceConfiguration", 11,
         USBError::OutOfData},
        {"configuration length byte 10", QByteArray(good).replace(0, 1, "\x0a"), "ReadConfigurationDescriptor", 2,
         USBError::InvalidData},
        {"total length 8", QByteArray(good).replace(2, 1, "\x08"), "GetConnectedDeviceConfiguration", 13,
         USBError::InvalidData},
        {"total length 9 with an interface", QByteArray(good).replace(2, 1, "\x09"), "GetConnectedDeviceConfiguration",
         20, USBError::InvalidData},
        {"total length past the bytes", good.left(33), "GetConnectedDeviceConfiguration", 22, USBError::OutOfData},
        {"class descriptor of length 1", QByteArray(good).replace(18, 1, "\x01"), "GetConnectedDeviceConfiguration", 25,
         USBError::InvalidData},
        {"class descriptor longer than the rest", QByteArray(good).replace(18, 1, "\x30"),
         "GetConnectedDeviceConfiguration", 25, USBError::InvalidData},
        {"two interfaces announced, one there", QByteArray(good).replace(4, 1, "\x02"),
         "GetConnectedDeviceConfiguration", 24, USBError::InvalidData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUSBErrors();
        USBRawConfiguration configuration;
        configuration.Descriptor.bLength = 99;
        EXPECT_FALSE(GetConnectedDeviceConfiguration(c.bytes, configuration));
        EXPECT_EQ(configuration.Descriptor.bLength, 99) << "nothing is handed out";
        const USBErrorList errors = USBGetErrorList();
        ASSERT_GE(errors.ErrorCount, 1);
        EXPECT_EQ(errors.Errors[0].Source, c.source);
        EXPECT_EQ(errors.Errors[0].Location, c.location);
        EXPECT_EQ(errors.Errors[0].Code, c.code);
        EXPECT_EQ(USBErrorText(errors.Errors.last().Code), USBErrorText(c.code));
    }
}

TEST(CountedFormTest, DeviceDescriptorCountsWhatItsLengthCovers)
{
    QByteArray descriptor = usbtest::PrinterDescriptors().left(18);
    const USBDeviceStrings strings{"Acme", "K1", "X42"};
    const USBDeviceDescriptorInfo full = CountedDeviceDescriptor(descriptor, strings);
    EXPECT_EQ(full.FieldCount, 13);
    EXPECT_EQ(full.Product, "K1");
    EXPECT_EQ(full.NumConfigurations, 1);

    descriptor[0] = char(12);
    const USBDeviceDescriptorInfo twelve = CountedDeviceDescriptor(descriptor, strings);
    EXPECT_EQ(twelve.FieldCount, 8);
    EXPECT_EQ(twelve.ProductID, 0x0e15);
    EXPECT_EQ(twelve.DeviceVersionMajor, 0);
    EXPECT_EQ(twelve.Manufacturer, QString());
    EXPECT_EQ(twelve.NumConfigurations, 0);

    descriptor[0] = char(18);
    descriptor[14] = 0;
    const USBDeviceDescriptorInfo noMaker = CountedDeviceDescriptor(descriptor, strings);
    EXPECT_EQ(noMaker.FieldCount, 13) << "a string index of 0 still counts";
    EXPECT_EQ(noMaker.Manufacturer, QString());

    // A length byte beyond the bytes at hand counts only the bytes there are.
    const USBDeviceDescriptorInfo cut = CountedDeviceDescriptor(descriptor.left(9), strings);
    EXPECT_EQ(cut.FieldCount, 6);
    EXPECT_EQ(CountedDeviceDescriptor(QByteArray(), strings), USBDeviceDescriptorInfo{});

    const USBEndpointInfo endpoint = CountedEndpoint({5, 5, 0x81, 3, 0x0140, 10});
    EXPECT_EQ(endpoint.FieldCount, 3);
    EXPECT_EQ(endpoint.Attributes, 3);
    EXPECT_EQ(endpoint.MaxPacketSize, 0);
    EXPECT_EQ(CountedInterface({9, 4, 0, 0, 1, 3, 1, 1, 0}, "HID").Interface, QString()) << "index 0";
    EXPECT_EQ(CountedInterface({9, 4, 0, 0, 1, 3, 1, 1, 2}, "HID").Interface, "HID");
    EXPECT_EQ(CountedConfiguration({6, 2, 34, 1, 1, 3, 0xa0, 50}, "C").FieldCount, 3);
}

TEST(DescriptorSetTest, SplitsTheDeviceDescriptorAndEachConfiguration)
{
    const QByteArray second = QByteArray(usbtest::PrinterConfiguration()).replace(5, 1, "\x02");
    USBDescriptorSet set;
    ASSERT_TRUE(SplitDescriptorSet(usbtest::PrinterDescriptors() + second, set));
    EXPECT_EQ(set.Device.size(), 18);
    ASSERT_EQ(set.Configurations.size(), 2);
    EXPECT_EQ(set.Configurations[1], second);

    // A configuration that claims more than there is keeps what there is.
    ASSERT_TRUE(SplitDescriptorSet(usbtest::PrinterDescriptors().left(30), set));
    ASSERT_EQ(set.Configurations.size(), 1);
    EXPECT_EQ(set.Configurations[0].size(), 12);

    for (const QByteArray& bad :
         {usbtest::PrinterDescriptors().left(17), QByteArray(usbtest::PrinterDescriptors()).replace(0, 1, "\x13")}) {
        ClearUSBErrors();
        USBDescriptorSet untouched;
        EXPECT_FALSE(SplitDescriptorSet(bad, untouched));
        EXPECT_TRUE(untouched.Device.isEmpty());
        EXPECT_EQ(LastError().Source, "SplitDescriptorSet");
    }
}

} // namespace
