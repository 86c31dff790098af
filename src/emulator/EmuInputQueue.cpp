#include "EmuInputQueue.h"

#include <algorithm>
#include <cstring>

EmuShortInput::EmuShortInput()
    : RaisedError(ErrorNumber, QStringLiteral("clsEmulator"), QStringLiteral("The command is not complete yet."))
{
}

void EmuInputQueue::Append(const char* data, qsizetype count) { m_bytes.append(data, count); }

void EmuInputQueue::Clear()
{
    m_bytes.clear();
    m_front = 0;
    m_pos = 0;
    m_commitPos = 0;
    m_droppedOfPage = 0;
}

uint8_t EmuInputQueue::GetByte()
{
    if (BytesLeft() < 1)
        throw EmuShortInput();
    return At(m_pos++);
}

QByteArray EmuInputQueue::GetBytes(qsizetype count)
{
    if (count < 0 || BytesLeft() < count)
        throw EmuShortInput();
    const QByteArray taken = m_bytes.mid(m_front + m_pos, count);
    m_pos += count;
    return taken;
}

int32_t EmuInputQueue::GetWord()
{
    if (BytesLeft() < 2)
        throw EmuShortInput();
    const int32_t high = GetByte();
    return high * 256 + GetByte();
}

bool EmuInputQueue::NextByteIs(uint8_t value) const { return BytesLeft() > 0 && At(m_pos) == value; }

qsizetype EmuInputQueue::FindInputByte(uint8_t value) const
{
    const qsizetype found = m_bytes.indexOf(static_cast<char>(value), m_front + m_pos);
    return found < 0 ? -1 : found - m_front;
}

QByteArray EmuInputQueue::ReadBytes(qsizetype most) const
{
    const qsizetype count = std::clamp<qsizetype>(most, 0, m_pos);
    return m_bytes.mid(m_front + m_pos - count, count);
}

void EmuInputQueue::DropRead()
{
    m_bytes.remove(0, m_front + m_pos);
    m_front = 0;
    m_commitPos = std::max<qsizetype>(0, m_commitPos - m_pos);
    m_pos = 0;
    m_droppedOfPage = 0;
}

qsizetype EmuInputQueue::DropCommitted(qsizetype most)
{
    const qsizetype dropped = std::clamp<qsizetype>(most, 0, m_commitPos);
    m_front += dropped;
    m_pos -= dropped;
    m_commitPos -= dropped;
    m_droppedOfPage += dropped;
    if (dropped > 0 && m_front * 4 >= m_bytes.size())
        Compact();
    return dropped;
}

qsizetype EmuInputQueue::DropAll()
{
    const qsizetype dropped = Length();
    const qsizetype droppedBefore = m_droppedOfPage;
    Clear();
    m_droppedOfPage = droppedBefore + dropped;
    return dropped;
}

void EmuInputQueue::Compact()
{
    const qsizetype held = Length();
    // Resizing down keeps the storage, so the deliveries that follow fill it again.
    char* storage = m_bytes.data();
    std::memmove(storage, storage + m_front, size_t(held));
    m_bytes.resize(held);
    m_front = 0;
}
