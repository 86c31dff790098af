#pragma once
// The byte forms of SNMP object identifiers and values that the session object
// hands to and from its callers; no network, so every rule is tested alone.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace snmpvalues {

// The value types of a variable binding.
enum Type : uint8_t {
    Integer = 0x02,
    BitString = 0x03,
    OctetString = 0x04,
    Null = 0x05,
    ObjectIdentifier = 0x06,
    Sequence = 0x30,
    IpAddress = 0x40,
    Counter32 = 0x41,
    Gauge32 = 0x42,
    TimeTicks = 0x43,
    Opaque = 0x44,
    Counter64 = 0x46,
    Unsigned32 = 0x47,
};

// The longest identifier an agent may use (RFC 2578: 128 sub-identifiers).
inline constexpr int kMaxOidLength = 128;
// Identifier texts handed back are cut here.
inline constexpr int kMaxOidText = 254;

// Dotted numeric text, with or without a leading ".": at least two
// sub-identifiers, each 0 to 4294967295. Nothing for any other text.
std::optional<std::vector<uint32_t>> ParseOid(const QString& text);
// ".1.3.6.1" style with the leading dot, cut at kMaxOidText characters.
QString OidText(const std::vector<uint32_t>& oid);

// Types whose value travels as a byte stream, and those that travel as one
// 32-bit number.
bool IsByteStream(uint8_t type);
bool IsNumber32(uint8_t type);
// A SET value of a number type: fewer than 4 bytes are padded with zero bytes
// in front, more than 4 use the first 4, read in network byte order.
uint32_t NumberFromBytes(const QByteArray& bytes);
// A 32-bit value as 4 bytes in network byte order.
QByteArray BytesFromNumber(uint32_t value);
// The low 32 bits in network byte order, then the high 32 bits.
QByteArray BytesFromCounter64(uint32_t high, uint32_t low);
// 4 bytes: dotted decimal; 16 bytes: eight groups of uppercase hexadecimal
// joined by ":"; any other length: empty.
QByteArray IpAddressText(const QByteArray& address);

} // namespace snmpvalues
