// Feeds GYF font files to their reader. The first input byte chooses: odd
// means the rest is the start of a file of the full length, padded with zero
// dots; even means the rest is the whole file.
#include "FuzzSupport.h"
#include "fonteditor/FontFile.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

namespace {

// The full-length file of the padded inputs, made once: a fresh eight
// megabytes for every input cost far more than reading them. Only the bytes
// the last input wrote are cleared again.
const QByteArray& Padded(const uint8_t* data, qsizetype length)
{
    static QByteArray padded(GyfFile::FileSize, '\0');
    static qsizetype written = 0;
    const qsizetype used = std::min(length, GyfFile::FileSize);
    char* bytes = padded.data();
    std::memcpy(bytes, data, size_t(used));
    if (written > used)
        std::memset(bytes + used, 0, size_t(written - used));
    written = used;
    return padded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray whole = (data[0] & 1) != 0 ? QByteArray() : fuzz::Bytes(data + 1, size - 1);
    const QByteArray& bytes = (data[0] & 1) != 0 ? Padded(data + 1, qsizetype(size - 1)) : whole;
    static FontDocument font;
    const QString refusal = GyfFile::Decode(bytes, font);
    // An accepted file is the font it put into the document, byte for byte
    // behind the header (whose creator version and reserved bytes are not kept).
    if (refusal.isEmpty())
        fuzz::Require(QByteArrayView(GyfFile::Encode(font)).sliced(GyfFile::HeaderSize) ==
                      QByteArrayView(bytes).sliced(GyfFile::HeaderSize));
    return 0;
}
