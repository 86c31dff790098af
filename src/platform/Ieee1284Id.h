#pragma once
// Reads the keys of an IEEE 1284 device ID and names the printer by them.

#include <QByteArray>
#include <QString>

namespace platform {

struct Ieee1284Fields {
    QString manufacturer;
    QString model;
    QString serialNumber;
};

// The manufacturer ("MFG", "MANUFACTURER", "MFR"), model ("MODEL", "MDL") and
// serial number ("SN") of an ID such as "MFG:Acme;MDL:K1;SN:123;". Keys match
// exactly; a later piece wins; an ID of a single piece gives nothing.
Ieee1284Fields ParseIeee1284Id(const QByteArray& id);

// "Acme K1 (SN:123)"; empty for an empty ID; "Malformed Device Identifier"
// when the ID names no manufacturer.
QString Ieee1284DisplayName(const QByteArray& id);

} // namespace platform
