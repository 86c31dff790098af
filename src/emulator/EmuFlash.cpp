#include "EmuFlash.h"

#include "platform/CodePage1252.h"

namespace {

// Each stored item takes its size rounded up to the next word, plus a word.
int32_t FontSpace(const EmuFont& font)
{
    const int32_t size = EmuFont::HeaderSize + int32_t(font.Data.size()) - 1;
    return size + (size % 2 != 0 ? 2 : 1);
}

} // namespace

int32_t EmuFont::ListedSpace() const
{
    const int32_t size = HeaderSize + int32_t(Data.size()) - 1;
    return size + (size % 2 != 0 ? 1 : 2);
}

int32_t EmuLogo::Space() const
{
    const int32_t size = HeaderSize + int32_t(Data.size()) - 1;
    return size + (size % 2 != 0 ? 3 : 2);
}

QString EmuFont::Name() const { return EmuFlashText::BytesToText(Header.mid(NameOffset, NameSize)); }

int32_t EmuFont::GlyphDataSize() const
{
    int32_t size = 0;
    for (int code = 0; code < 256; ++code)
        size += RowCount(uint8_t(code)) * BytesPerRow();
    return size;
}

void EmuFont::ComputeGlyphOffsets()
{
    int32_t offset = 0;
    for (int code = 0; code < 256; ++code) {
        GlyphOffsets[size_t(code)] = offset;
        offset += RowCount(uint8_t(code)) * BytesPerRow();
    }
}

const char* EmuFont::GlyphRow(uint8_t code, int32_t row) const
{
    const int64_t start = int64_t(GlyphOffsets[code]) + int64_t(row) * BytesPerRow();
    if (row < 0 || row >= RowCount(code) || start < 0 || start + BytesPerRow() > Data.size())
        return nullptr;
    return Data.constData() + start;
}

void EmuLogo::Clear()
{
    Header = QByteArray(HeaderSize, '\0');
    Header[0] = char(FreeSlot);
    Data.clear();
}

QString EmuLogo::Name() const { return EmuFlashText::BytesToText(Header.mid(3)); }

int32_t EmuFlash::FontMemoryUsed() const
{
    int32_t used = 0;
    for (int slot = 0; slot < FontCount && slot < FontSlots; ++slot)
        used += FontSpace(Fonts[size_t(slot)]);
    return used;
}

int32_t EmuFlash::LogoMemoryUsed() const
{
    int32_t used = 0;
    for (const EmuLogo& logo : Logos)
        if (!logo.IsFree())
            used += logo.Space();
    return used;
}

void EmuFlash::ClearFonts()
{
    FontCount = 0;
    Fonts = {};
}

void EmuFlash::ClearLogos()
{
    for (EmuLogo& logo : Logos)
        logo.Clear();
}

QString EmuFlashText::BytesToText(const QByteArray& bytes)
{
    QByteArray kept = bytes;
    kept.replace('\0', QByteArray());
    return platform::FromCp1252(kept);
}
