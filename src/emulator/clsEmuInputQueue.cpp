#include "clsEmuInputQueue.h"

clsEmuShortInput::clsEmuShortInput()
    : clsRuntimeError(ErrorNumber, QStringLiteral("clsEmulator"), QStringLiteral("The command is not complete yet."))
{
}

void clsEmuInputQueue::Append(const char* data, qsizetype count)
{
    m_bytes.append(data, count);
}

void clsEmuInputQueue::Clear()
{
    m_bytes.clear();
    m_pos = 0;
    m_commitPos = 0;
}

uint8_t clsEmuInputQueue::GetByte()
{
    if (BytesLeft() < 1)
        throw clsEmuShortInput();
    return static_cast<uint8_t>(m_bytes[m_pos++]);
}

QByteArray clsEmuInputQueue::GetBytes(qsizetype count)
{
    if (count < 0 || BytesLeft() < count)
        throw clsEmuShortInput();
    const QByteArray taken = m_bytes.mid(m_pos, count);
    m_pos += count;
    return taken;
}

int32_t clsEmuInputQueue::GetWord()
{
    if (BytesLeft() < 2)
        throw clsEmuShortInput();
    const int32_t high = GetByte();
    return high * 256 + GetByte();
}

bool clsEmuInputQueue::NextByteIs(uint8_t value) const
{
    return BytesLeft() > 0 && static_cast<uint8_t>(m_bytes[m_pos]) == value;
}

qsizetype clsEmuInputQueue::FindInputByte(uint8_t value) const
{
    return m_bytes.indexOf(static_cast<char>(value), m_pos);
}

void clsEmuInputQueue::DropRead()
{
    m_bytes.remove(0, m_pos);
    m_commitPos = std::max<qsizetype>(0, m_commitPos - m_pos);
    m_pos = 0;
}

qsizetype clsEmuInputQueue::DropCommitted()
{
    const qsizetype dropped = m_commitPos;
    m_bytes.remove(0, dropped);
    m_pos -= dropped;
    m_commitPos = 0;
    return dropped;
}
