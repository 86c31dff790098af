#pragma once
// What the fuzz targets share: the application object, silent message boxes,
// the input as bytes, and the input with its checksum made to match so that
// the fuzzer gets past it.

#include "platform/MessageBox.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

#include <zlib.h>

namespace fuzz {

// Message boxes are answered OK without a word.
inline void SilenceMessages()
{
    static const bool silenced = [] {
        platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbOK); });
        return true;
    }();
    (void)silenced;
}

// The application object that the program's folder look-ups expect; made
// once and never ended. The fuzzer ends the process with exit(), whose
// handlers destroy Qt's own statics in the reverse order of their making, and
// many are made after this object (the collator that a text comparison keeps
// in the thread's storage, for one), so no handler of ours could end it while
// they are all still there, and its teardown would use what is gone. Held
// here it stays reachable: no leak.
inline void StartApplication(int* argc, char*** argv)
{
    static const QCoreApplication* const application = new QCoreApplication(*argc, *argv);
    (void)application;
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The first input byte chooses: odd means the rest is the covered body of a
// record or image, which gets its covered length in front and its CRC-32
// behind; even means the rest is used as it is.
inline QByteArray Checked(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    const QByteArray rest = Bytes(data + 1, size - 1);
    if ((data[0] & 1) == 0)
        return rest;
    char length[4];
    qToLittleEndian(uint32_t(rest.size() + 4), length);
    QByteArray covered = QByteArray(length, 4) + rest;
    char crc[4];
    qToLittleEndian(uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(covered.constData()), uInt(covered.size()))),
                    crc);
    return covered + QByteArray(crc, 4);
}

// A broken invariant is a finding, like a crash.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace fuzz
