#pragma once
// Requests to a USB device through its usbfs node (/dev/bus/usb/BBB/DDD) for
// what sysfs does not hold: a hub's own descriptor, and string descriptors in
// a chosen language. Only a node this user may open for writing takes requests.

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// What a hub descriptor says of the hub's power and of the hub itself.
struct USBHubDescriptorFields {
    quint8 PowerSwitchingMode = 0; // 0 ganged, 1 individual, 2 none
    quint8 OverCurrentMode = 0;    // 0 global, 1 individual, 2 none
    qint32 PowerOnToPowerGood = 0; // units of 2 ms
    qint32 HubControlCurrent = 0;  // mA
    bool IsCompoundDevice = false;
};

class UsbDeviceRequests {
public:
    // The node of device number `address` on bus `bus` under devRoot ("/dev").
    UsbDeviceRequests(const QString& devRoot, qint32 bus, qint32 address);
    ~UsbDeviceRequests();
    UsbDeviceRequests(const UsbDeviceRequests&) = delete;
    UsbDeviceRequests& operator=(const UsbDeviceRequests&) = delete;

    // False when the node is missing or this user may not send it requests.
    bool IsOpen() const { return m_fd >= 0; }

    // The hub's class descriptor (USB 2 form, or the SuperSpeed one); none when it cannot be had.
    std::optional<USBHubDescriptorFields> HubDescriptor(bool superSpeed) const;
    // The languages string descriptor 0 lists; empty when it cannot be had.
    QList<quint16> Languages() const;
    // String descriptor `index` in that language; none when it cannot be had.
    std::optional<QString> String(quint8 index, quint16 language) const;

    // The fields of a hub descriptor's bytes; none when they are not one.
    static std::optional<USBHubDescriptorFields> ParseHubDescriptor(const QByteArray& bytes);
    // The text of a string descriptor's bytes (UTF-16LE after the two-byte
    // head, as long as its length byte says, up to its first NUL unit); none
    // when they are not one.
    static std::optional<QString> ParseString(const QByteArray& bytes);
    // The language a device's texts are asked for in: its only language, or
    // among several the first of these candidates it lists before the asked
    // one: neutral, the locale's, the user's and the system's language, the
    // asked one's primary language, US English; otherwise its first. The asked
    // language when it lists none.
    static quint16 ChooseLanguage(const QList<quint16>& deviceLanguages, quint16 asked, quint16 localeLanguage,
                                  quint16 userLanguage, quint16 systemLanguage);
    // The language identifier (primary language and sublanguage) of a locale.
    static quint16 LanguageId(const QLocale& locale);

private:
    std::optional<QByteArray> GetDescriptor(quint8 requestType, quint16 value, quint16 index) const;

    int m_fd = -1;
};
