#pragma once
// The kiosk printer's own file system: finding its signature in the blocks of
// its area, and reading the entries of the window after the signature.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace FileSystemArea {

// The area is searched in blocks from its start; a signature must begin below the search end.
constexpr uint32_t kAreaStart = 0xE00000;
constexpr uint32_t kSearchEnd = 0xE04000;
constexpr int32_t kBlockSize = 256;
// The bytes read at the signature, in which every entry must lie.
constexpr int32_t kWindowSize = 512;

// The offset of the signature "FIS" 01 within a block read from the area; -1 when none starts there.
int32_t SignatureIn(const QByteArray& block);

struct Entry {
    uint8_t typeByte = 0;
    uint8_t attribute = 0;
    // The name's bytes with their terminating NUL.
    QByteArray name;
    QByteArray data;
};

// The entries of the window read at the signature address, up to the end mark.
// Each entry starts at an address of the signature's parity. An entry whose
// name, length or data runs past the window ends the list before it: such an
// entry cannot be read whole.
QList<Entry> Entries(const QByteArray& window);

// The file type of an entry's type byte; empty for codes without one.
QString FileType(uint8_t typeByte);

} // namespace FileSystemArea
