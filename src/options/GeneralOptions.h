#pragma once
// What the General page's choices do beyond storing a setting: the port kinds
// of the ports toolbar, leaving ports open, the USB serial number in port
// names, and opening a folder for the user.

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class clsCommuncation;
class clsSettings;

namespace GeneralOptions {

// A port kind the ports toolbar can leave out: its bit in HidePorts (the
// base-2 logarithm of its interface code) and the caption of its box.
struct PortKind {
    int32_t bit;
    QString caption;
};

// The kinds in page order; file output has no toolbar entry, so bit 5 has none.
const QList<PortKind>& PortKinds();

// HidePorts with the kind's bit cleared when it is shown, set when it is not;
// every other bit kept.
int32_t HidePortsWith(int32_t hidePorts, int32_t bit, bool shown);

// Stores the leave-open choice, closes the ports and opens the transmit port
// again when ports are now left open. Clearing it while USB auto-connect is on
// asks first; false when the user kept both as they were.
bool SetLeavePortsOpen(clsCommuncation& io, bool leaveOpen);

// Stores the choice and keeps the transmit port's USB printer selected under
// the name the choice gives it.
void SetForceUSBSerial(clsSettings& settings, clsCommuncation& io, bool force);

// Hands an existing folder to open (a file manager, never a command line);
// a missing folder, or one the opener refuses, is reported to the user.
void OpenFolder(const QString& folder, const std::function<bool(const QString&)>& open);

} // namespace GeneralOptions
