#include "PollStatus.h"

#include "comm/clsCommuncation.h"

PollReply PollPrinterStatus(clsCommuncation& connection, const PollStatusGroup& group)
{
    PollReply poll;
    if (group.Commands.isEmpty())
        return poll;
    // The reply is read with the last command; every left-over byte is collected before it.
    for (qsizetype command = 0; command + 1 < group.Commands.size(); ++command) {
        const QByteArray& bytes = group.Commands[command];
        if (connection.WriteDataByt(bytes, int32_t(bytes.size()), false, false) != 0) {
            poll.Outcome = PollReply::WriteFailed;
            return poll;
        }
    }
    QByteArray reply;
    int32_t received = 0;
    if (connection.WriteDataReplyByt(group.Commands.last(), reply, kPollDelayMs, received, 2) != 0) {
        poll.Outcome = PollReply::WriteFailed;
        return poll;
    }
    if (reply.size() < 2) {
        poll.Outcome = PollReply::NoReply;
        return poll;
    }
    poll.Outcome = PollReply::Read;
    poll.First = uint8_t(reply.at(0));
    poll.Second = uint8_t(reply.at(1));
    return poll;
}
