#include "accessory/clsPragmaData.h"

#include "core/RaisedError.h"
#include "platform/CodePage1252.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kLargestNumber = std::numeric_limits<int32_t>::max();

// The bytes as one unsigned number, most significant byte first.
double BigEndianNumber(const QByteArray& bytes)
{
    double value = 0;
    for (const char byte : bytes)
        value = value * 256 + uint8_t(byte);
    return std::min(value, kLargestNumber);
}

} // namespace

clsPragmaData::clsPragmaData(PictureLoader pictureLoader, QObject* parent)
    : QObject(parent),
      m_pictureLoader(std::move(pictureLoader))
{
}

int32_t clsPragmaData::KeyOfWord(QByteArrayView word)
{
    static constexpr std::array<const char*, KeyCount> kWords{"", "ICON", "NAME", "OPTION", "ORDER", "SILENT"};
    for (int32_t key = Icon; key < KeyCount; ++key)
        if (word.compare(QByteArrayView(kWords[std::size_t(key)]), Qt::CaseInsensitive) == 0)
            return key;
    return None;
}

std::size_t clsPragmaData::Slot(int32_t key)
{
    if (key < 0 || key >= KeyCount)
        throw RaisedError(RuntimeError::SubscriptOutOfRange, QStringLiteral("clsPragmaData"),
                          QStringLiteral("Subscript out of range"));
    return std::size_t(key);
}

void clsPragmaData::SetSignalChanges(bool value)
{
    if (value && !m_signalChanges) {
        for (int32_t key = 0; key < KeyCount; ++key)
            if (std::exchange(m_pending[std::size_t(key)], false))
                Announce(key);
    }
    m_signalChanges = value;
}

void clsPragmaData::SetPragmaData(int32_t key, const QByteArray& data)
{
    const std::size_t slot = Slot(key);
    if (m_locked[slot])
        return;
    ClearPragmaData(key);
    if (!data.isEmpty())
        m_values[slot] = data;
    Signal(key);
}

void clsPragmaData::AppendPragmaData(int32_t key, QByteArrayView data, int32_t count)
{
    const std::size_t slot = Slot(key);
    if (m_locked[slot])
        return;
    const qsizetype taken = std::clamp<qsizetype>(count, 0, data.size());
    if (taken > 0) {
        if (!m_values[slot])
            m_values[slot] = QByteArray();
        m_values[slot]->append(data.first(taken));
    }
    Signal(key);
}

QByteArray clsPragmaData::GetPragmaData(int32_t key) const { return m_values[Slot(key)].value_or(QByteArray()); }

bool clsPragmaData::Remove(std::size_t slot)
{
    if (!m_values[slot])
        return false;
    m_values[slot].reset();
    return true;
}

void clsPragmaData::ClearPragmaData(int32_t key)
{
    const std::size_t slot = Slot(key);
    if (!m_locked[slot] && Remove(slot))
        Signal(key);
}

void clsPragmaData::ClearAllPragmaData(bool bolClearLocks)
{
    for (int32_t key = 0; key < KeyCount; ++key) {
        const auto slot = std::size_t(key);
        if (bolClearLocks)
            m_locked[slot] = false;
        if (!m_locked[slot] && Remove(slot))
            Signal(key);
    }
}

bool clsPragmaData::Locked(int32_t key) const { return m_locked[Slot(key)]; }

void clsPragmaData::SetLocked(int32_t key, bool value) { m_locked[Slot(key)] = value; }

QVariant clsPragmaData::GetPragmaDataLogical(int32_t key, bool bolPermitDefault)
{
    const std::size_t slot = Slot(key);
    if (const std::optional<QByteArray>& bytes = m_values[slot]) {
        switch (key) {
        case None:
            return {};
        case Icon:
            return PictureFromRes(*bytes);
        case Name:
            return platform::FromCp1252(*bytes);
        default:
            return BigEndianNumber(*bytes);
        }
    }
    QVariant value;
    if (key != Icon && bolPermitDefault)
        emit GrantDefaultLogical(key, value);
    return value;
}

void clsPragmaData::ForceNotify()
{
    for (int32_t key = 0; key < KeyCount; ++key)
        Announce(key);
}

bool clsPragmaData::IsPopulated(int32_t key) const { return m_values[Slot(key)].has_value(); }

QVariant clsPragmaData::PictureFromRes(const QByteArray& data) const
{
    return m_pictureLoader ? m_pictureLoader(data) : QVariant();
}

void clsPragmaData::Signal(int32_t key)
{
    if (m_signalChanges)
        Announce(key);
    else
        m_pending[std::size_t(key)] = true;
}

void clsPragmaData::Announce(int32_t key)
{
    QVariant value = GetPragmaDataLogical(key, true);
    emit DataChange(key, value);
}
