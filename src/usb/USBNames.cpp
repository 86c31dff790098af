#include "USBNames.h"

#include "USBVendorTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct ClassRow {
    quint8 code;
    const char16_t* text;
};

constexpr ClassRow kClassNames[] = {
    {0x00, u" (Device)"},
    {0x01, u" (Audio)"},
    {0x02, u" (Communications and CDC Control)"},
    {0x03, u" (HID \u2013 Human Interface Device)"},
    {0x05, u" (Physical)"},
    {0x06, u" (Still Imaging)"},
    {0x07, u" (Printer)"},
    {0x08, u" (Mass Storage)"},
    {0x09, u" (Hub)"},
    {0x0A, u" (CDC-Data)"},
    {0x0B, u" (Smart Card)"},
    {0x0D, u" (Content Security)"},
    {0x0E, u" (Video)"},
    {0x0F, u" (Personal Healthcare)"},
    {0xDC, u" (Diagnostic Device)"},
    {0xE0, u" (Wireless Controller)"},
    {0xEF, u" (Miscellaneous)"},
    {0xFE, u" (Application Specific)"},
    {0xFF, u" (Vendor Specific)"},
};

// A row applies when subclass and protocol lie in its ranges; it either sets
// the result or appends its text to it.
struct SubClassRow {
    quint8 classCode;
    quint8 subMin, subMax;
    quint8 protocolMin, protocolMax;
    const char16_t* text;
    bool append;
};

constexpr quint8 kAny = 0xFF;

constexpr SubClassRow kSubClassRows[] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, u"Use class code from Interface Descriptors", false},
    {0x01, 0x00, 0x00, 0x00, kAny, u"Undefined", false},
    {0x01, 0x01, 0x01, 0x00, kAny, u"Audio Control Interface", false},
    {0x01, 0x02, 0x02, 0x00, kAny, u"Audio Streaming Interface", false},
    {0x01, 0x03, 0x03, 0x00, kAny, u"MIDI Streaming Interface", false},
    {0x02, 0x01, 0x01, 0x00, kAny, u"Direct Line Control Model", false},
    {0x02, 0x02, 0x02, 0x00, kAny, u"Abstract Control Model", false},
    {0x02, 0x03, 0x03, 0x00, kAny, u"Telephone Control Model", false},
    {0x02, 0x04, 0x04, 0x00, kAny, u"Multi-Channel Control Model", false},
    {0x02, 0x05, 0x05, 0x00, kAny, u"CAPI Control Model", false},
    {0x02, 0x06, 0x06, 0x00, kAny, u"Ethernet Networking Control Model", false},
    {0x02, 0x07, 0x07, 0x00, kAny, u"ATM Networking Control Model", false},
    {0x02, 0x08, 0x08, 0x00, kAny, u"Wireless Handset Control Model", false},
    {0x02, 0x09, 0x09, 0x00, kAny, u"Device Management", false},
    {0x02, 0x0A, 0x0A, 0x00, kAny, u"Mobile Direct Line Model", false},
    {0x02, 0x0B, 0x0B, 0x00, kAny, u"OBEX", false},
    {0x03, 0x01, 0x01, 0x00, kAny, u"Boot Mode ", false},
    {0x03, 0x01, 0x01, 0x00, 0x00, u"No Defined Interface", true},
    {0x03, 0x01, 0x01, 0x01, 0x01, u"Keyboard Interface", true},
    {0x03, 0x01, 0x01, 0x02, 0x02, u"Mouse Interface", true},
    {0x05, 0x00, kAny, 0x00, kAny, u" (Physical)", true},
    {0x06, 0x01, 0x01, 0x01, 0x01, u"Still Imaging Device Interface", false},
    {0x07, 0x01, 0x01, 0x00, 0x00, u"Undefined Printer Interface", false},
    {0x07, 0x01, 0x01, 0x01, 0x01, u"Unidirectional Interface", false},
    {0x07, 0x01, 0x01, 0x02, 0x02, u"Bi-directional Interface", false},
    {0x07, 0x01, 0x01, 0x03, 0x03, u"1284.4 Compatible Bi-directional Interface", false},
    {0x07, 0x01, 0x01, 0x04, 0xFE, u"Reserved", false},
    {0x07, 0x01, 0x01, 0xFF, 0xFF, u"Vendor Specific Interface", false},
    {0x08, 0x00, kAny, 0x00, kAny, u" (Mass Storage)", true},
    {0x09, 0x00, 0x00, 0x00, 0x00, u"Full Speed Hub Interface", false},
    {0x09, 0x00, 0x00, 0x01, 0x01, u"Hi-speed Hub with Single TT Interface", false},
    {0x09, 0x00, 0x00, 0x02, 0x02, u"Hi-speed Hub with Multiple TTs Interface", false},
    {0x0A, 0x00, kAny, 0x00, kAny, u" (CDC-Data)", true},
    {0x0B, 0x00, kAny, 0x00, kAny, u" (Smart Card)", true},
    {0x0D, 0x00, 0x00, 0x00, 0x00, u"Content Security Interface", false},
    {0x0E, 0x00, kAny, 0x00, kAny, u" (Video)", true},
    {0x0F, 0x00, kAny, 0x00, kAny, u" (Personal Healthcare)", true},
    {0xDC, 0x01, 0x01, 0x01, 0x01, u"USB2 Complaint Device Interface", false},
    {0xE0, 0x01, 0x01, 0x01, 0x01, u"Bluetooth Programming Interface", false},
    {0xE0, 0x01, 0x01, 0x02, 0x02, u"UWB Radio Control Interface", false},
    {0xE0, 0x01, 0x01, 0x03, 0x03, u"Remote NDIS Interface", false},
    {0xE0, 0x01, 0x01, 0x04, 0x04, u"Bluetooth AMP Interface", false},
    {0xE0, 0x02, 0x02, 0x01, 0x01, u"Host Wire Adapter Control/Data Interface", false},
    {0xE0, 0x02, 0x02, 0x02, 0x02, u"Device Wire Adapter Control/Data Interface", false},
    {0xE0, 0x02, 0x02, 0x03, 0x03, u"Device Wire Adapter Isochronous Interface", false},
    {0xEF, 0x01, 0x01, 0x01, 0x01, u"ActiveSync Interface", false},
    {0xEF, 0x01, 0x01, 0x02, 0x02, u"PalmSync Interface", false},
    {0xEF, 0x02, 0x02, 0x01, 0x01, u"Interface Association Descriptor", false},
    {0xEF, 0x02, 0x02, 0x02, 0x02, u"Wire Adapter Multifunction Peripheral Programming Interface", false},
    {0xEF, 0x03, 0x03, 0x01, 0x01, u"Cable Based Association Framework", false},
    {0xFE, 0x01, 0x01, 0x01, 0x01, u"Device Firmware Upgrade Interface", false},
    {0xFE, 0x02, 0x02, 0x00, 0x00, u"IRDA Bridge Device", false},
    {0xFE, 0x03, 0x03, 0x00, 0x00, u"USB Test and Measurement Device", false},
    {0xFE, 0x03, 0x03, 0x01, 0x01, u"USB Test and Measurement Device conforming to the USBTMC USB488", false},
    {0xFF, 0x00, kAny, 0x00, kAny, u"(Vendor Specific)", false},
};

// Rows whose names this program states itself; they take precedence over the
// generated list, which may spell them otherwise in another state of the list.
constexpr USBVendorRow kOwnVendorRows[] = {
    {0x0001, "Fry's Electronics"},
    {0x0145, "Unknown"},
    {0x0403, "Future Technology Devices International, Ltd"},
    {0x0424, "Standard Microsystems Corp."},
    {0x042B, "Intel Corp."},
    {0x045E, "Microsoft Corp."},
    {0x046D, "Logitech, Inc."},
    {0x04B8, "Seiko Epson Corp."},
    {0x0519, "Star Micronics Co., Ltd"},
    {0x052E, "Standard Microsystems Corp."},
    {0x05AC, "Apple, Inc."},
    {0x067B, "Prolific Technology, Inc."},
    {0x0707, "Standard Microsystems Corp."},
    {0x07FF, "Unknown"},
    {0x08DE, "???"},
    {0x09E8, "AKAI  Professional M.I. Corp."},
    {0x1234, "Unknown"},
    {0x1260, "Standard Microsystems Corp."},
    {0x13BA, "Unknown"},
    {0x1677, "China Huada Integrated Circuit Design (Group) Co., Ltd. (CIDC Group)"},
    {0x1D6B, "Linux Foundation"},
    {0x2013, "Unknown (Pinnacle?)"},
    {0x8086, "Intel Corp."},
    {0x8087, "Intel Corp."},
    {0xABCD, "Unknown"},
    {0xF4EC, "Atten Electronics / Siglent Technologies"},
};

const char* FindVendor(const USBVendorRow* begin, const USBVendorRow* end, uint16_t id)
{
    const USBVendorRow* row =
        std::lower_bound(begin, end, id, [](const USBVendorRow& r, uint16_t key) { return r.id < key; });
    return row != end && row->id == id ? row->name : nullptr;
}

} // namespace

QString GetUSBClassName(quint8 classCode)
{
    for (const ClassRow& row : kClassNames)
        if (row.code == classCode)
            return QString::fromUtf16(row.text);
    return QStringLiteral(" (Unknown)");
}

QString GetUSBSubClassName(quint8 classCode, quint8 subClass, quint8 protocol)
{
    QString result = QStringLiteral("Unknown");
    bool classListed = false;
    for (const SubClassRow& row : kSubClassRows) {
        if (row.classCode != classCode)
            continue;
        classListed = true;
        if (subClass < row.subMin || subClass > row.subMax || protocol < row.protocolMin || protocol > row.protocolMax)
            continue;
        const QString text = QString::fromUtf16(row.text);
        result = row.append ? result + text : text;
    }
    return classListed ? result : result + QStringLiteral(" (Unknown)");
}

QString GetUSBVendorName(qint16 vendorId)
{
    const uint16_t id = uint16_t(vendorId);
    const char* name = FindVendor(std::begin(kOwnVendorRows), std::end(kOwnVendorRows), id);
    if (!name)
        name = FindVendor(USBVendorRows, USBVendorRows + USBVendorRowCount, id);
    return name ? QString::fromUtf8(name) : QString();
}
