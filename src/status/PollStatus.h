#pragma once
// One poll of a printer's two status bytes, through the program's connection.

#include "printer/PollStatusGroups.h"

#include <cstdint>

class clsCommuncation;

struct PollReply {
    enum Kind { NothingSent, WriteFailed, NoReply, Read };
    Kind Outcome = NothingSent;
    uint8_t First = 0;
    uint8_t Second = 0;
};

// The reply waits this long before it is read.
inline constexpr int32_t kPollDelayMs = 350;

// Sends the group's enquiry and reads the two bytes within the connection's
// time limits; a reply of fewer bytes is no reply.
PollReply PollPrinterStatus(clsCommuncation& connection, const PollStatusGroup& group);
