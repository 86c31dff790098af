#include "usb/USBNames.h"

#include <gtest/gtest.h>

namespace {

TEST(USBNamesTest, ClassNamesFollowTheHexCode)
{
    const struct {
        quint8 code;
        QString text;
    } cases[] = {
        {0x00, " (Device)"},          {0x03, QString::fromUtf8(" (HID \u2013 Human Interface Device)")},
        {0x04, " (Unknown)"},         {0x08, " (Mass Storage)"},
        {0x0C, " (Unknown)"},         {0xFE, " (Application Specific)"},
        {0xFF, " (Vendor Specific)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetUSBClassName(c.code), c.text) << int(c.code);
}

TEST(USBNamesTest, SubClassRowsSetOrAppendAndAnUnlistedClassSaysSo)
{
    const struct {
        quint8 cls, sub, protocol;
        const char* text;
    } cases[] = {
        {0x04, 0x00, 0x00, "Unknown (Unknown)"},
        {0x07, 0x01, 0x02, "Bi-directional Interface"},
        {0x07, 0x01, 0x04, "Reserved"},
        {0x07, 0x01, 0xFE, "Reserved"},
        {0x07, 0x01, 0xFF, "Vendor Specific Interface"},
        {0x07, 0x02, 0x02, "Unknown"},
        {0x09, 0x00, 0x03, "Unknown"},
        {0x09, 0x01, 0x00, "Unknown"},
        {0x09, 0x00, 0x02, "Hi-speed Hub with Multiple TTs Interface"},
        {0x00, 0x00, 0x01, "Unknown"},
        {0x01, 0x00, 0x37, "Undefined"},
        {0x03, 0x01, 0x01, "Boot Mode Keyboard Interface"},
        {0x03, 0x01, 0x05, "Boot Mode "},
        {0x03, 0x00, 0x01, "Unknown"},
        {0x08, 0x06, 0x50, "Unknown (Mass Storage)"},
        {0xFE, 0x02, 0x00, "IRDA Bridge Device"},
        {0xFF, 0x42, 0x01, "(Vendor Specific)"},
        {0xE0, 0x01, 0x01, "Bluetooth Programming Interface"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetUSBSubClassName(c.cls, c.sub, c.protocol), c.text)
            << int(c.cls) << "/" << int(c.sub) << "/" << int(c.protocol);
}

TEST(USBNamesTest, VendorsAreFoundByTheBitPatternOfTheirId)
{
    const struct {
        quint16 id;
        const char* name;
    } cases[] = {
        {0x0001, "Fry's Electronics"},
        {0x0424, "Standard Microsystems Corp."},
        {0x04B8, "Seiko Epson Corp."},
        {0x09E8, "AKAI  Professional M.I. Corp."},
        {0x2013, "Unknown (Pinnacle?)"},
        {0x8086, "Intel Corp."},
        {0x8087, "Intel Corp."},
        {0xABCD, "Unknown"},
        {0xF4EC, "Atten Electronics / Siglent Technologies"},
        {0x0000, ""},
        {0xFFFF, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetUSBVendorName(qint16(c.id)), c.name) << std::hex << c.id;
    EXPECT_EQ(GetUSBVendorName(-32633), "Intel Corp.");
    // The generated rows stand behind the program's own; their spelling
    // follows the installed list.
    EXPECT_FALSE(GetUSBVendorName(0x0002).isEmpty());
}

} // namespace
