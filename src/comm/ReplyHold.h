#pragma once
// While a caller waits for or reads a reply, whatever arrives is left for it
// instead of going to the return-data panel, whether polling is on or off.

#include "comm/clsCommuncation.h"

class ReplyHold {
public:
    explicit ReplyHold(clsCommuncation& connection) : m_connection(connection) { m_connection.DataHold(true); }
    ~ReplyHold() { m_connection.DataHold(false); }
    ReplyHold(const ReplyHold&) = delete;
    ReplyHold& operator=(const ReplyHold&) = delete;

private:
    clsCommuncation& m_connection;
};
