#include "EmuInputQueue.h"

EmuShortInput::EmuShortInput()
    : RaisedError(ErrorNumber, QStringLiteral("clsEmulator"), QStringLiteral("The command is not complete yet."))
{
}

void EmuInputQueue::Append(const char* data, qsizetype count) { m_bytes.append(data, count); }

void EmuInputQueue::Clear()
{
    m_bytes.clear();
    m_pos = 0;
    m_commitPos = 0;
    m_droppedOfPage = 0;
}

uint8_t EmuInputQueue::GetByte()
{
    if (BytesLeft() < 1)
        throw EmuShortInput();
    return static_cast<uint8_t>(m_bytes[m_pos++]);
}

QByteArray EmuInputQueue::GetBytes(qsizetype count)
{
    if (count < 0 || BytesLeft() < count)
        throw EmuShortInput();
    const QByteArray taken = m_bytes.mid(m_pos, count);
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

bool EmuInputQueue::NextByteIs(uint8_t value) const
{
    return BytesLeft() > 0 && static_cast<uint8_t>(m_bytes[m_pos]) == value;
}

qsizetype EmuInputQueue::FindInputByte(uint8_t value) const { return m_bytes.indexOf(static_cast<char>(value), m_pos); }

void EmuInputQueue::DropRead()
{
    m_bytes.remove(0, m_pos);
    m_commitPos = std::max<qsizetype>(0, m_commitPos - m_pos);
    m_pos = 0;
    m_droppedOfPage = 0;
}

qsizetype EmuInputQueue::DropCommitted()
{
    const qsizetype dropped = m_commitPos;
    m_bytes.remove(0, dropped);
    m_pos -= dropped;
    m_commitPos = 0;
    m_droppedOfPage += dropped;
    return dropped;
}

qsizetype EmuInputQueue::DropAll()
{
    const qsizetype dropped = m_bytes.size();
    const qsizetype droppedBefore = m_droppedOfPage;
    Clear();
    m_droppedOfPage = droppedBefore + dropped;
    return dropped;
}
