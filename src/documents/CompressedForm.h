#pragma once
// The zlib calls behind clsBytCompressor, on the compressed form's bytes; they
// report zlib's code and show no messages.

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace CompressedForm {

// The length the form declares; nullopt when the form has no 0x00 separator,
// does not start with digits that fit 32 bits, or declares more than the
// stream after the separator could ever expand to.
std::optional<int32_t> DeclaredLength(const QByteArray& form);

// The compressed form of the bytes; nullopt with zlib's code on failure.
std::optional<QByteArray> Compress(const QByteArray& plain, int32_t& code);

// Decompresses into declaredLength bytes (from DeclaredLength of the same form)
// prefilled with fill, which stays where the stream writes nothing; zlib's code
// tells whether the result holds the data.
QByteArray Decompress(const QByteArray& form, int32_t declaredLength, char fill, int32_t& code);

// What the start of a form that was cut short or damaged still expands to,
// never more than the stream could expand to whole; empty when nothing.
QByteArray ReadablePrefix(const QByteArray& form);

} // namespace CompressedForm
