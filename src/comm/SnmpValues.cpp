#include "comm/SnmpValues.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace snmpvalues {

std::optional<std::vector<uint32_t>> ParseOid(const QString& text)
{
    const QString body = text.startsWith(u'.') ? text.mid(1) : text;
    const QStringList parts = body.split(u'.');
    if (parts.size() < 2 || parts.size() > kMaxOidLength)
        return std::nullopt;
    std::vector<uint32_t> oid;
    oid.reserve(size_t(parts.size()));
    for (const QString& part : parts) {
        // Digits only: toULongLong would take blanks and signs.
        if (part.isEmpty() || part.size() > 10 ||
            !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        const qulonglong value = part.toULongLong();
        if (value > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
        oid.push_back(uint32_t(value));
    }
    return oid;
}

QString OidText(const std::vector<uint32_t>& oid)
{
    QString text;
    for (const uint32_t part : oid) {
        text += u'.' + QString::number(part);
        if (text.size() >= kMaxOidText)
            return text.left(kMaxOidText);
    }
    return text;
}

bool IsByteStream(uint8_t type)
{
    return type == BitString || type == OctetString || type == Sequence || type == Opaque;
}

bool IsNumber32(uint8_t type)
{
    return type == Integer || type == Counter32 || type == Gauge32 || type == TimeTicks || type == Unsigned32;
}

uint32_t NumberFromBytes(const QByteArray& bytes)
{
    const QByteArray four = bytes.size() >= 4 ? bytes.left(4) : QByteArray(4 - bytes.size(), '\0') + bytes;
    uint32_t value = 0;
    for (const char b : four)
        value = (value << 8) | uint8_t(b);
    return value;
}

QByteArray BytesFromNumber(uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

QByteArray BytesFromCounter64(uint32_t high, uint32_t low) { return BytesFromNumber(low) + BytesFromNumber(high); }

QByteArray IpAddressText(const QByteArray& address)
{
    QStringList parts;
    if (address.size() == 4) {
        for (const char b : address)
            parts << QString::number(uint8_t(b));
        return parts.join(u'.').toLatin1();
    }
    if (address.size() == 16) {
        for (int i = 0; i < 16; i += 2)
            parts << QString::number((uint8_t(address[i]) << 8) | uint8_t(address[i + 1]), 16).toUpper();
        return parts.join(u':').toLatin1();
    }
    return {};
}

} // namespace snmpvalues
