#pragma once
// The emulated printer's state image: a 16-byte header (signature, packed and
// raw lengths, CRC-32 of the packed bytes) and the zlib-packed flash contents.

#include "EmuFlash.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

namespace EmuStateFile {

constexpr qsizetype HeaderSize = 16;
// No state the emulated printer can hold comes near this; a larger length in
// a header is damage, never an allocation.
constexpr int64_t MaxRawLength = 64LL << 20;

using ParameterBlock = std::array<uint8_t, 256>;

// The flash and parameters that a body holds.
struct State {
    EmuFlash Flash;
    ParameterBlock Parameters{};
};

// The unpacked body of the current flash.
QByteArray PackBody(const EmuFlash& flash, const ParameterBlock& parameters);

enum class BodyResult {
    Complete,
    // Fields complete, with expansion data or bytes behind them: the state is usable.
    Expansion,
    SizeMismatch,
    // A length runs past the body, or a slot count or slot number is impossible.
    Damaged,
};

struct ParsedBody {
    BodyResult Result = BodyResult::Damaged;
    int32_t ExpansionLength = 0;
};

// Parses a whole body into `state`; `state` is written only when the result
// is not Damaged.
ParsedBody ParseBody(const QByteArray& body, State& state);

// Header and packed body at zlib level 9; nothing when compression fails (the
// zlib code goes to `zlibResult`).
std::optional<QByteArray> BuildImage(const QByteArray& body, int& zlibResult);

enum class ImageResult { Ok, TooShort, BadHeader, LengthMismatch, CrcMismatch, DecompressionError };

struct ImageCheck {
    // A file must end with its packed body and carry the signature and CRC;
    // the built-in default may hold more and is trusted for both.
    bool Strict = true;
};

// Checks the header and unpacks the body.
ImageResult Unpack(const QByteArray& image, ImageCheck check, QByteArray& body);

} // namespace EmuStateFile
