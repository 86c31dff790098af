#include "clsDevLister.h"

#include "core/LogicalCompare.h"

#include <algorithm>

namespace {
const QString kOK = QStringLiteral("OK");

QString Hex(uint32_t value, int digits)
{
    return clsDevLister::PadStr(QString::number(value, 16).toUpper(), digits, QStringLiteral("0"));
}

QString WithoutColon(const QString& portName) { return portName.endsWith(u':') ? portName.chopped(1) : portName; }
} // namespace

// The identifier the ports class has always had, so stored identifiers keep matching.
const clsGUID_Storage clsDevLister::kPortsClass{
    0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

clsDevLister::clsDevLister() : clsDevLister(PortSource{}) {}

QString clsGUID_Storage::ToString(const QString& separator) const
{
    QStringList fields{Hex(Data1, 8), Hex(Data2, 4), Hex(Data3, 4)};
    for (const uint8_t byte : Data4)
        fields.append(Hex(byte, 2));
    return fields.join(separator);
}

QString clsDevLister::GetGUIDByName(const QString& className, QList<clsGUID_Storage>& guids) const
{
    if (className.compare(QLatin1String("Ports"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Incorrect class name");
    guids = {kPortsClass};
    return kOK;
}

QString clsDevLister::AddToList(const std::optional<clsGUID_Storage>& classGuid, [[maybe_unused]] bool presentOnly)
{
    if (classGuid && *classGuid != kPortsClass)
        return kOK;
    const auto add = [&](const QList<platform::PortDevice>& devices, const QString& kindName) {
        for (const platform::PortDevice& device : devices) {
            const QString model = m_source.modelName(device.devicePath);
            clsDevInfo_Storage record;
            record.Info_DevInst = ListCount() + 1;
            record.Info_ClassGUID = kPortsClass;
            // The node is what tells two ports of one kind apart on this system.
            record.SPDRP_DEVICEDESC =
                model.isEmpty() ? device.devicePath : QStringLiteral("%1 at %2").arg(model, device.devicePath);
            record.SPDRP_FRIENDLYNAME = model.isEmpty() ? kindName : model;
            record.PortNameRegEntry = WithoutColon(device.portName);
            m_list.append(record);
        }
    };
    add(m_source.serial(), QStringLiteral("Communications Port"));
    add(m_source.parallel(), QStringLiteral("Printer Port"));
    return kOK;
}

void clsDevLister::SortList()
{
    std::stable_sort(m_list.begin(), m_list.end(), [](const clsDevInfo_Storage& a, const clsDevInfo_Storage& b) {
        return mdlGeneral::CompareLogical(a.PortNameRegEntry, b.PortNameRegEntry) < 0;
    });
}

QString clsDevLister::StrTrimToNull(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

QString clsDevLister::PadStr(const QString& text, int width, const QString& pad)
{
    return text.size() >= width ? text : pad.repeated(width - text.size()) + text;
}
