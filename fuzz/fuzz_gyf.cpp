// Feeds GYF font files to their reader. The first input byte chooses: odd
// means the rest is the start of a file of the full length, padded with zero
// dots; even means the rest is the whole file.
#include "FuzzSupport.h"
#include "fonteditor/FontFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    if (data[0] & 1)
        bytes = bytes.leftJustified(GyfFile::FileSize, '\0', true);
    static FontDocument font;
    const QString refusal = GyfFile::Decode(bytes, font);
    // An accepted file is the font it put into the document, byte for byte
    // behind the header (whose creator version and reserved bytes are not kept).
    if (refusal.isEmpty())
        fuzz::Require(GyfFile::Encode(font).mid(GyfFile::HeaderSize) == bytes.mid(GyfFile::HeaderSize));
    return 0;
}
