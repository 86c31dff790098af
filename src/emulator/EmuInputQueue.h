#pragma once
// The emulated printer's input queue: the bytes received for the current page,
// the read position and the start of the command being interpreted.

#include "core/RaisedError.h"

#include <QByteArray>

#include <cstdint>

// Raised by a reader that lacks bytes: the command waits for the next delivery.
class EmuShortInput : public RaisedError {
public:
    static constexpr int32_t ErrorNumber = 1001;
    EmuShortInput();
};

class EmuInputQueue {
public:
    void Append(const char* data, qsizetype count);
    void Clear();

    // Readers: a reader that lacks bytes raises EmuShortInput and moves nothing.
    uint8_t GetByte();
    QByteArray GetBytes(qsizetype count);
    int32_t GetWord(); // high byte first
    qsizetype BytesLeft() const { return Length() - m_pos; }
    bool NextByteIs(uint8_t value) const;
    qsizetype FindInputByte(uint8_t value) const; // index from the read position on, or -1
    // The byte at an index below Length().
    uint8_t At(qsizetype index) const { return uint8_t(m_bytes[m_front + index]); }

    // The command that starts at the read position.
    void Commit() { m_commitPos = m_pos; }
    void Rewind() { m_pos = m_commitPos; }

    // Drops everything before the read position (a finished page): the next
    // page's record starts whole.
    void DropRead();
    // Drops at most `most` of the interpreted bytes in front of the current
    // command, the oldest first; returns their count.
    qsizetype DropCommitted(qsizetype most);
    // Drops every byte held, an unfinished command too long to keep; returns their count.
    qsizetype DropAll();
    // Bytes of the page being read that the queue dropped to keep its bound:
    // what it holds of the page starts after them.
    qsizetype DroppedOfPage() const { return m_droppedOfPage; }

    qsizetype Length() const { return m_bytes.size() - m_front; }
    qsizetype Pos() const { return m_pos; }
    qsizetype CommitPos() const { return m_commitPos; }
    // Every byte held, and the newest `most` of those before the read position
    // (a finished page's record).
    QByteArray Bytes() const { return m_bytes.mid(m_front); }
    QByteArray ReadBytes(qsizetype most) const;

private:
    // Moves what is held to the front of its storage, over the dropped bytes.
    void Compact();

    // Dropped bytes stay in front of m_front until they are a quarter of the
    // storage: a queue at its bound that drops a little before each delivery
    // moves what it holds now and then, not at every delivery.
    QByteArray m_bytes;
    qsizetype m_front = 0;
    qsizetype m_pos = 0;
    qsizetype m_commitPos = 0;
    qsizetype m_droppedOfPage = 0;
};
