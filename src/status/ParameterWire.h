#pragma once
// The bytes of the profile-driven parameter exchange: the enquiries, writes,
// store and default commands, and parameter values to bytes and back.

#include "ParameterProfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace ParameterWire {

// Text mode: how many parameters can be read, the values of parameters 1 to
// count, and the value of one parameter.
QByteArray CountEnquiry();
QByteArray ValuesEnquiry(int32_t count);
QByteArray TextValueEnquiry(int32_t number);
// Text mode: the write of one parameter, without the "!C" line that opens a command.
QByteArray TextWrite(int32_t number, double value);
QByteArray TextOpening();
QByteArray TextStore();

// Binary enquiries: every parameter as a count and one byte each, the block
// (or XML report) of every parameter, and one parameter.
QByteArray DumpEnquiry();
QByteArray BlockEnquiry();
QByteArray ValueEnquiry(int32_t number);

// ESC "&P" n and the value bytes; the block write of dump mode.
QByteArray BinaryWrite(int32_t number, const QByteArray& valueBytes);
QByteArray BlockWrite(int32_t first, int32_t last, const QByteArray& valueBytes);
QByteArray PvsStore();
QByteArray DumpStore();
QByteArray SelfTest();

enum class DefaultKind : uint8_t { Factory = 0xFF, Customer = 0xFE };
QByteArray OneDefault(DefaultKind kind, int32_t number);
QByteArray AllDefaults(DefaultKind kind);

// The value width of a parameter in bytes: 4, 2 or 1.
int32_t Width(const ParameterDefinition& parameter);
// The working value as a whole number in the width's bytes, most significant
// first; a one-byte value of -128 to -1 is its two's complement. None when the
// value does not fit.
std::optional<QByteArray> ValueBytes(double value, int32_t width);
// The one byte of a single upload: above 255 is 255, -127 to -1 is the value
// plus 256, -128 and below is 0.
QByteArray ClampedByte(double value);
// The value a one-parameter reply of 1, 2 or 4 bytes gives for the parameter;
// none for any other reply.
std::optional<double> Decode(const QByteArray& reply, const ParameterDefinition& parameter);
// Whether a value read back stands for the working value as it was sent.
bool Matches(double readBack, double working);
// Numbers in their shortest decimal form: 12, 1.5, -3.
QString Decimal(double value);

} // namespace ParameterWire
