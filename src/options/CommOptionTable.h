#pragma once
// The advanced communication options: which tuning values each port kind
// offers, how a typed value is checked, and how an accepted one reaches the
// settings and the running connection.

#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

struct CommOption {
    const char* label;
    // The settings key, which is also the name of the setting that holds the value.
    const char* key;
    const char* unit;
    // The interface codes (1 serial, 2 parallel, 4 USB, 64 TCP/IP) or-ed together.
    int32_t kinds;
    const char* defaultText;
    int32_t minimum;
    int32_t maximum;
    const char* refusal;
    // Exactly one of the two is set: a whole number or a community name.
    LongSetting clsCommuncationSettings::*number;
    TextSetting clsCommuncationSettings::*community;
    // The SNMP values also go to the running connection's sessions; null for the others.
    void (clsCommuncation::*pushNumber)(int32_t);
    void (clsCommuncation::*pushCommunity)(const QString&);
};

namespace CommOptions {

// Every option, in the order the list shows them.
std::span<const CommOption> Table();

// The options of one port kind, in table order; none for a kind without options.
std::vector<const CommOption*> RowsFor(int32_t kind);

// The kind of a stored transmit port string; 0 for one without options
// (none, printer driver, emulation, file).
int32_t KindOfPort(const QString& transmitPort);

// The stored value as the list shows it: a plain decimal number, or the name.
QString ValueText(const CommOption& option, const clsCommuncationSettings& settings);

// The row's refusal message for a text it does not take; empty when it takes it.
// A number must be the whole text (blanks around it aside): digits with an
// optional sign and fraction, rounded half to even, within the row's range.
QString Refusal(const CommOption& option, const QString& text);

// Checks the text and, when the row takes it, stores it, hands the SNMP values
// to the connection's sessions and reopens the connection. The refusal
// message, or empty when stored.
QString Store(const CommOption& option, const QString& text, clsCommuncation& io);

} // namespace CommOptions
