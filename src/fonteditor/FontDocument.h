#pragma once
// The one font Glyphora edits: 256 bitmap characters, their bounds and the
// font's identity, with the canvas that limits what may be edited.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct FontRecord {
    uint8_t FontNumber = 0;
    uint8_t CharSetNumber = 0;
    uint8_t ByteWide = 0;
    uint8_t Pitch = 0;
    uint8_t High = 0;
    std::array<char, 27> Name{};
};

class FontDocument {
public:
    static constexpr int BufferMaxX = 127;
    static constexpr int BufferMaxY = 255;
    static constexpr int Columns = BufferMaxX + 1;
    static constexpr int Rows = BufferMaxY + 1;
    static constexpr int CharCount = 256;
    static constexpr int DotsPerChar = Columns * Rows;
    static constexpr uint8_t Ink = 255;

    FontDocument();

    FontRecord Record;
    // Pairs (width, height) per character, width first.
    std::array<int16_t, 2 * CharCount> CharSize{};
    // -1 when the character exists, else 0.
    std::array<int16_t, CharCount> CharDefined{};
    // Character by character, row by row, x fastest.
    std::vector<uint8_t> FontBitmap;

    int MaxX = BufferMaxX;
    int MaxY = BufferMaxY;
    int CurrentChar = 0;
    QString FontPath;
    bool FontChanged = false;
    // The document was read, written or named since it was last started anew.
    bool Named = false;

    uint8_t& Dot(int x, int y, int c) { return FontBitmap[size_t(c) * DotsPerChar + size_t(y) * Columns + x]; }
    uint8_t Dot(int x, int y, int c) const { return FontBitmap[size_t(c) * DotsPerChar + size_t(y) * Columns + x]; }
    int16_t& Width(int c) { return CharSize[size_t(2 * c)]; }
    int16_t& Height(int c) { return CharSize[size_t(2 * c + 1)]; }
    bool IsDefined(int c) const { return CharDefined[size_t(c)] != 0; }
    void SetDefined(int c, bool defined) { CharDefined[size_t(c)] = defined ? -1 : 0; }

    // Assigning a shorter name pads it with blanks; a longer one is cut.
    void SetName(const QString& name);
    QString TrimmedName() const;
    // The main window's caption for the document.
    QString Title() const;
    // Notes a drawing change since the last read or write.
    void MarkChanged() { FontChanged = true; }

    void ClearFont();
    void ClearCharacter(int c);
    void SetAllCharSizes(int16_t width, int16_t height);
    void ClampCharSizes();
    bool IsOnCanvas(int x, int y) const { return x <= MaxX && y <= MaxY; }
};

// Told each character code a long operation over the font reaches, 0 to 255.
using CharacterProgress = std::function<void(int c)>;

// Whether a range text such as "0-31,65,97-122" or "*" selects the code.
bool IsInRange(const QString& rangeText, int code);

namespace DeclareModule {
// The process-wide document every window works on.
FontDocument& Font();
// False until the font has been made: a failure while it is made leaves none.
bool FontMade();
} // namespace DeclareModule
