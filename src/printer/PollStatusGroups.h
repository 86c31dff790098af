#pragma once
// The two status bytes of the older kiosk printers: which enquiry each family
// is polled with, and what each of the sixteen bits means for it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

struct PollStatusGroup {
    // The family code that names the group (7 and 8 share group 7, 2 and 3 group 2).
    int32_t Group = 0;
    // Box i: bit i of the first byte for 0..7, bit i - 8 of the second for 8..15.
    QStringList Captions;
    // Only the first byte is shown; the second is read and dropped.
    bool FirstByteOnly = false;
    // Written one after the other; the reply follows the last.
    QList<QByteArray> Commands;
};

namespace PollStatusGroups {

// The group a family is shown in; none for a family without one.
std::optional<PollStatusGroup> GroupFor(int32_t family);

// The states of the sixteen boxes for a reply; a box the group leaves alone has none.
std::array<std::optional<bool>, 16> Indicators(const PollStatusGroup& group, uint8_t first, uint8_t second);

} // namespace PollStatusGroups
