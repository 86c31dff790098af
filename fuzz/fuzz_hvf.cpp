// Feeds printer font files to their import. The first input byte's low bit
// chooses whether rows are placed one higher; the rest is the file.
#include "FuzzSupport.h"
#include "fonteditor/HvfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static FontDocument font;
    if (!HvfFile::Decode(fuzz::Bytes(data + 1, size - 1), font, data[0] & 1).isEmpty())
        return 0;
    for (int c = 0; c < FontDocument::CharCount; ++c)
        fuzz::Require(font.Width(c) <= FontDocument::Columns && font.Height(c) <= FontDocument::Rows);
    // What the import accepted exports to a file the import accepts again.
    const QByteArray exported = HvfFile::Encode(font, {}, [](int) { return true; }).Bytes;
    static FontDocument again;
    if (!exported.isEmpty())
        fuzz::Require(HvfFile::Decode(exported, again, false).isEmpty());
    return 0;
}
