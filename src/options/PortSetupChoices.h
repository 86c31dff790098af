#pragma once
// What the Port Setup page lists and shows: the transmit port entries with the
// port aliases, the serial line choices, which entry and which frame show a
// stored port, and how a chosen serial entry is stored.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class clsCommuncationSettings;
class clsREOObject;

namespace PortSetupChoices {

inline const QString kNoPorts = QStringLiteral("(No ports are available)");
inline const QString kNoneEntry = QStringLiteral("None (All ports closed)");
inline const QString kNetworkEntry = QStringLiteral("Network Device...");
inline const QString kAliasPrefix = QStringLiteral("Port Alias:");

// The entries of the transmit port list and the alias behind each alias entry.
struct TransmitPortList {
    QStringList entries;
    QMap<int32_t, std::shared_ptr<clsREOObject>> aliases;
};

// The ports, then the none entry, then one entry per alias in the given order;
// only the placeholder when there are no ports at all.
TransmitPortList BuildTransmitPortList(const QStringList& ports, const QList<std::shared_ptr<clsREOObject>>& aliases);

// The list entry that shows the stored transmit port.
QString ShownEntry(const QString& storedPort);

enum class PortFrame { None, Serial, Parallel, Network };
// The frame and the advanced option kind (an interface code) for the shown
// list text and the stored port; an empty list text shows nothing.
struct PortView {
    PortFrame frame = PortFrame::None;
    int32_t optionsKind = 0;
};
PortView ViewOf(const QString& listText, const QString& storedPort);

// The serial boxes and their entries, in list order.
enum class SerialBox { BaudRate, DataBits, Parity, StopBits, FlowControl };
QStringList Entries(SerialBox box);
// The text a box shows for the stored setting; a drop-down list shows nothing
// for a value it does not hold.
QString ShownText(SerialBox box, const clsCommuncationSettings& settings);
// Stores the box's entry at that list index into the box's setting.
void Store(SerialBox box, int32_t index, clsCommuncationSettings& settings);

} // namespace PortSetupChoices
