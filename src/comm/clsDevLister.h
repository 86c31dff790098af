#pragma once
// The devices of a device class, as the port list shows them: found through
// the machine's device nodes and named by the device database.

#include "platform/PortDevices.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// A device class's identifier.
class clsGUID_Storage {
public:
    constexpr clsGUID_Storage() = default;
    constexpr clsGUID_Storage(uint32_t data1, uint16_t data2, uint16_t data3, std::array<uint8_t, 8> data4)
        : Data1(data1),
          Data2(data2),
          Data3(data3),
          Data4(data4)
    {
    }

    bool IsEqual(const clsGUID_Storage& other) const { return *this == other; }
    bool operator==(const clsGUID_Storage&) const = default;
    void Clear() { *this = {}; }
    // The eleven fields in upper-case hexadecimal, each at its full width,
    // joined by the separator.
    QString ToString(const QString& separator) const;

    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};
};

// One device of a class.
struct clsDevInfo_Storage {
    int32_t Info_DevInst = 0;
    clsGUID_Storage Info_ClassGUID;
    QString SPDRP_DEVICEDESC;
    QString SPDRP_FRIENDLYNAME;
    // The name the program gives the port: "COM3", "LPT1".
    QString PortNameRegEntry;

    QString GetName() const { return SPDRP_FRIENDLYNAME.isEmpty() ? SPDRP_DEVICEDESC : SPDRP_FRIENDLYNAME; }
};

class clsDevLister {
public:
    // The devices of the "Ports" class: the serial and parallel ports present.
    struct PortSource {
        std::function<QList<platform::PortDevice>()> serial = platform::SerialPortDevices;
        std::function<QList<platform::PortDevice>()> parallel = platform::ParallelPortDevices;
        // The device's own name for a node, empty when the database has none.
        std::function<QString(const QString& devicePath)> modelName = platform::DeviceModelName;
    };

    static const clsGUID_Storage kPortsClass;

    // This machine's ports.
    clsDevLister();
    explicit clsDevLister(PortSource source) : m_source(std::move(source)) {}

    void ListClear() { m_list.clear(); }
    int32_t ListCount() const { return int32_t(m_list.size()); }
    // 1-based.
    const clsDevInfo_Storage& Item(int32_t index) const { return m_list.at(index - 1); }

    // Every operation that can fail answers "OK" or what went wrong.
    QString GetGUIDByName(const QString& className, QList<clsGUID_Storage>& guids) const;
    // Appends one record per device of the class (of every class without
    // one). Only present devices have nodes, so presentOnly changes nothing.
    QString AddToList(const std::optional<clsGUID_Storage>& classGuid, bool presentOnly);
    // By port name in natural order (COM2 before COM10); equal names keep their order.
    void SortList();

    static QString StrTrimToNull(const QString& text);
    static QString PadStr(const QString& text, int width, const QString& pad);

private:
    PortSource m_source;
    QList<clsDevInfo_Storage> m_list;
};
