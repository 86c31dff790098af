// Pictures on the emulated printer's page and fixed page: bitmaps, bit block
// transfers, logotypes, ruler lines and dot-line blocks, and the fixed page
// that holds them until it is printed.

#include "clsEmulator.h"

#include "EmuBits.h"
#include "EmuTables.h"

#include <QtEndian>

#include <cmath>

namespace {

constexpr qsizetype kBitmapHeaderSize = 62;

int32_t LittleEndianAt(const QByteArray& bytes, qsizetype offset, int size)
{
    return size == 2 ? int32_t(qFromLittleEndian<uint16_t>(bytes.constData() + offset))
                     : qFromLittleEndian<int32_t>(bytes.constData() + offset);
}

int32_t PaletteSum(const QByteArray& header, qsizetype entry)
{
    return uint8_t(header[entry]) + uint8_t(header[entry + 1]) + uint8_t(header[entry + 2]);
}

// The pattern byte of a ruler line's row: patterns 1 to 3 alternate with
// their inverse, starting inverted; every other value is solid.
uint8_t RulerRowByte(uint8_t pattern, int32_t row)
{
    switch (pattern) {
    case 1:
        return row % 2 == 0 ? 0x55 : 0xAA;
    case 2:
        return row % 2 == 0 ? 0x33 : 0xCC;
    case 3:
        return (row / 3) % 2 == 0 ? 0x0F : 0xF0;
    default:
        return 0xFF;
    }
}

enum class DecodeError { None, ZeroByteFlat, ShortMove, MissingFill };

// A compressed dot line: a count of blank bytes, then fill, flat and move
// codes. The codes before the first one that lacks its bytes are decoded.
QByteArray DecodeDotLine(const QByteArray& block, DecodeError& error)
{
    error = DecodeError::None;
    const auto at = [&block](qsizetype i) { return uint8_t(block[i]); };
    QByteArray line(at(0), '\0');
    for (qsizetype i = 1; i < block.size();) {
        const uint8_t code = at(i);
        const qsizetype after = block.size() - i - 1;
        if (code < 128) {
            if (after < 1) {
                error = DecodeError::MissingFill;
                break;
            }
            line.append(QByteArray(code, char(at(i + 1))));
            i += 2;
        } else if (code == 128) {
            if (after < 1) {
                error = DecodeError::ZeroByteFlat;
                break;
            }
            line.append(block.mid(i + 1));
            break;
        } else {
            const qsizetype count = code - 128;
            if (after < count) {
                error = DecodeError::ShortMove;
                break;
            }
            line.append(block.mid(i + 1, count));
            i += 1 + count;
        }
    }
    return line;
}

QString DecodeErrorText(DecodeError error)
{
    switch (error) {
    case DecodeError::ZeroByteFlat:
        return QStringLiteral("Zero byte flat command");
    case DecodeError::ShortMove:
        return QStringLiteral("Not enough bytes on move operation");
    case DecodeError::MissingFill:
        return QStringLiteral("Missing Fill Byte");
    case DecodeError::None:
        break;
    }
    return {};
}

} // namespace

clsEmulator::RowPicture clsEmulator::ShiftedRows(const QByteArray& source, int32_t sourceStride, int32_t height,
                                                 int32_t width, int32_t shift, int32_t room)
{
    RowPicture picture;
    const int32_t bytes = (width - 1) / 8 + 1;
    picture.Stride = bytes + (shift > 0 ? 1 : 0);
    picture.Height = height;
    picture.Rows = QByteArray(qsizetype(picture.Stride) * height + 1, '\0');
    const bool clearSpill = shift > 0 && picture.Stride > room / 8 + 1;
    for (int32_t r = 0; r < height; ++r) {
        const qsizetype row = qsizetype(r) * picture.Stride;
        EmuBits::BlitBitRow(picture.Rows, source, row, qsizetype(r) * sourceStride, bytes, uint8_t(shift), false);
        if (clearSpill)
            picture.Rows[row + picture.Stride - 1] = '\0';
    }
    return picture;
}

bool clsEmulator::PlaceOnVariablePage(const RowPicture& picture, int32_t x)
{
    if (!EnsurePageLines(picture.Height))
        return false;
    m_page.PlaceBitmap(picture.Rows, 0, picture.Stride, picture.Height, LeftMarginDots() / 8 + x / 8, m_page.PageY(),
                       AvailableWidth() / 8);
    m_page.AdvancePage(picture.Height);
    return true;
}

// Bytes that would land outside the fixed page are left out: a row ends at
// the page's right edge and never continues on the next line.
void clsEmulator::PlaceOnFixedPage(const QByteArray& bitmap, int32_t widthBytes, int32_t height, int32_t x, int32_t y)
{
    QByteArray turned;
    const QByteArray* source = &bitmap;
    if ((m_orientation & 1) != 0) {
        turned = TurnBitmap(bitmap, widthBytes, height, x, y, m_fixedWidth);
        source = &turned;
    }
    const int32_t column = int32_t(std::nearbyint(x / 8.0));
    if (int64_t(y) + height > m_fixedHeight)
        height = m_fixedHeight - y;
    const int32_t rowWidth = std::min(widthBytes, AvailableWidth() / 8);
    const bool halfTurn = (m_orientation & 2) != 0;
    const auto& reverse = EmuTables::BitReverseTable();
    const auto* in = reinterpret_cast<const uint8_t*>(source->constData());
    auto* page = reinterpret_cast<uint8_t*>(m_fixedPage.data());
    for (int32_t r = 0; r < height; ++r) {
        const int64_t line = halfTurn ? int64_t(m_fixedHeight) - 1 - y - r : int64_t(y) + r;
        if (line < 0 || line >= m_fixedHeight)
            continue;
        for (int32_t c = 0; c < rowWidth; ++c) {
            const int64_t byte = halfTurn ? int64_t(m_fixedWidth) - 1 - column - c : int64_t(column) + c;
            const qsizetype from = qsizetype(r) * widthBytes + c;
            if (byte < 0 || byte >= m_fixedWidth || from >= source->size())
                continue;
            page[line * m_fixedWidth + byte] |= halfTurn ? reverse[in[from]] : in[from];
        }
    }
}

// A quarter turn clockwise: the host's X runs down the page and its Y runs
// leftwards from the right edge.
QByteArray clsEmulator::TurnBitmap(const QByteArray& bitmap, int32_t& widthBytes, int32_t& height, int32_t& x,
                                   int32_t& y, int32_t fixedWidth)
{
    const int32_t m = y % 8;
    const int32_t newWidth = (height + m + 7) / 8;
    const int32_t newHeight = widthBytes * 8;
    QByteArray turned(qsizetype(newWidth) * newHeight, '\0');
    for (int32_t r = 0; r < height; ++r) {
        const int32_t bit = newWidth * 8 - 1 - m - r;
        for (int32_t c = 0; c < newHeight; ++c) {
            const qsizetype from = qsizetype(r) * widthBytes + c / 8;
            if (from < bitmap.size() && (uint8_t(bitmap[from]) & (0x80 >> (c % 8))) != 0)
                turned[qsizetype(c) * newWidth + bit / 8] =
                    char(turned[qsizetype(c) * newWidth + bit / 8] | (0x80 >> (bit % 8)));
        }
    }
    const int32_t oldX = x;
    x = (fixedWidth - y / 8 - newWidth) * 8;
    y = oldX;
    widthBytes = newWidth;
    height = newHeight;
    return turned;
}

void clsEmulator::ReportFixedPageArea(const QString& text, const QString& command, int32_t start, int32_t end,
                                      int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!m_sendProgress)
        return;
    const int32_t w = m_fixedWidth * 8;
    const int32_t h = m_fixedHeight;
    if ((m_orientation & 1) != 0) {
        const int32_t oldX1 = x1;
        const int32_t oldX2 = x2;
        x1 = std::max(0, w - y1);
        x2 = std::max(0, w - y2);
        y1 = oldX1;
        y2 = oldX2;
    }
    if ((m_orientation & 2) != 0) {
        x1 = w - x1;
        x2 = w - x2;
        y1 = h - y1;
        y2 = h - y2;
    }
    Progress(text, command, start, end, kind, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void clsEmulator::PrintFixedPage()
{
    const int32_t top = m_page.PageY();
    // A page too full for it still takes the fixed page off the printer.
    if (!EnsurePageLines(m_fixedHeight)) {
        ReleaseFixedPage();
        return;
    }
    const int32_t left = LeftMarginDots();
    m_page.PlaceBitmap(m_fixedPage, 0, m_fixedWidth, m_fixedHeight, left / 8, top, m_fixedWidth);
    Progress(QStringLiteral("The allocated fixed page was printed."), QStringLiteral("(Fixed)"), -1, -1, KindFixedPrint,
             left, top, left + m_fixedWidth * 8, top + m_fixedHeight);
    m_page.AdvancePage(m_fixedHeight);
    if (m_fixedHeight < m_fixedLength) {
        const int32_t missing = m_fixedLength - m_fixedHeight;
        Progress(QStringLiteral("An additional ") + QString::number(missing) +
                     QStringLiteral(" pixel lines were fed to compensate for the portion of the fixed page not "
                                    "represented by RAM."),
                 QStringLiteral("(Fixed)"), -1, -1, KindReceived, left, m_page.PageY(), left + m_fixedWidth * 8,
                 m_page.PageY() + missing);
        if (EnsurePageLines(missing))
            m_page.AdvancePage(missing);
    }
    ReleaseFixedPage();
}

void clsEmulator::ReleaseFixedPage()
{
    m_fixedWidth = 0;
    m_fixedHeight = 0;
    m_cursorX = m_cursorY = m_rotCursorX = m_rotCursorY = 0;
    m_fixedPageAllocated = false;
    m_fixedPage.clear();
}

QString clsEmulator::ClipText(bool width, bool height)
{
    if (width && height)
        return QStringLiteral("The output is clipped for height and width.");
    if (height)
        return QStringLiteral("The output is clipped for height.");
    if (width)
        return QStringLiteral("The output is clipped for width.");
    return {};
}

// Header fields and rows of a one-bit bitmap file. The pixel data is taken
// as the file size says: a file whose rows do not fit it is refused, and the
// bytes it declares are consumed whatever its rows need.
void clsEmulator::DoPrintBitmap(int32_t escPos)
{
    const QString notation = QStringLiteral("<ESC>b");
    const auto warn = [&](const QString& text) { Progress(text, notation, escPos, InputPos(), KindWarning); };
    if (m_input.GetByte() != 0) {
        warn(QStringLiteral("Print bitmap, unknown bitmap command."));
        return;
    }
    const int32_t x = m_input.GetWord();
    const int32_t y = m_input.GetWord();
    const QByteArray header = m_input.GetBytes(kBitmapHeaderSize);
    const int64_t dataSize = int64_t(uint32_t(LittleEndianAt(header, 2, 4))) - kBitmapHeaderSize;
    const int32_t width = LittleEndianAt(header, 18, 4);
    const int32_t height = LittleEndianAt(header, 22, 4);
    const int64_t rowBytes = (int64_t(std::max(width, 0)) + 31) / 32 * 4;
    if (!header.startsWith("BM") || dataSize < 0 || (height > 0 && rowBytes * height > dataSize)) {
        warn(QStringLiteral("Print bitmap, bad bitmap header."));
        return;
    }
    if (m_input.BytesLeft() < dataSize)
        throw EmuShortInput();
    const auto dropData = [&](const QString& text) {
        m_input.GetBytes(dataSize);
        warn(text);
    };
    if (LittleEndianAt(header, 28, 2) != 1) {
        dropData(QStringLiteral("Print bitmap: Color bitmaps not supported. "));
        return;
    }
    if (LittleEndianAt(header, 30, 4) != 0) {
        dropData(QStringLiteral("Print bitmap: Compressed bitmaps not supported. "));
        return;
    }
    int32_t h = height;
    int32_t shift = x % 8;
    const bool fixedPage = IsFixedPageMode();
    if (fixedPage) {
        AllocateFixedPage();
        if ((m_orientation & 1) != 0) {
            h = std::min(h, m_fixedWidth * 8 - y);
            shift = 0;
        } else {
            h = std::min(h, m_fixedHeight - y);
        }
    }
    const int32_t w = std::min(width, AvailableWidth() - x);
    if (w <= 0 || h <= 0) {
        dropData(QStringLiteral("Print bitmap: The bitmap is entirely off the page and not visible. "));
        return;
    }
    QByteArray data = m_input.GetBytes(dataSize);
    if (PaletteSum(header, 54) < PaletteSum(header, 58))
        for (char& b : data)
            b = char(~b);
    const int32_t bytes = (w - 1) / 8 + 1;
    const int32_t kept = width % 8;
    // Rows run from the bottom up; the bottom rows that fall off the page are skipped.
    QByteArray rows(qsizetype(h) * bytes, '\0');
    for (int32_t r = 0; r < h; ++r) {
        const qsizetype from = qsizetype(height - 1 - r) * rowBytes;
        for (int32_t c = 0; c < bytes; ++c) {
            uint8_t b = uint8_t(data[from + c]);
            if (kept != 0 && c == (width - 1) / 8)
                b &= uint8_t(0xFF << (8 - kept));
            rows[qsizetype(r) * bytes + c] = char(b);
        }
    }
    const RowPicture picture = ShiftedRows(rows, bytes, h, w, shift, AvailableWidth() - x);
    if (fixedPage) {
        PlaceOnFixedPage(picture.Rows, picture.Stride, h, x - shift, y);
        ReportFixedPageArea(QStringLiteral("Print bitmap, Fixed Page, starting at position ") + QString::number(x) +
                                QStringLiteral(",") + QString::number(y) + QStringLiteral("."),
                            notation, escPos, InputPos(), KindFixedDrawing, x, y, x + w, y + h);
        return;
    }
    if (!PlaceOnVariablePage(picture, x))
        return;
    const int32_t left = LeftMarginDots();
    Progress(QStringLiteral("Print bitmap, Variable Page, starting at position ") + QString::number(x) +
                 QStringLiteral("."),
             notation, escPos, InputPos(), KindReceived, left + x, m_page.PageY() - h, left + x + w, m_page.PageY());
}

void clsEmulator::DoBitBlockTransfer(int32_t escPos)
{
    const int32_t lines = m_input.GetWord();
    const int32_t width = m_parameters[48];
    if (m_input.BytesLeft() < qsizetype(width) * lines)
        throw EmuShortInput();
    const QByteArray data = m_input.GetBytes(qsizetype(width) * lines);
    const int32_t left = LeftMarginDots();
    if (!EnsurePageLines(lines))
        return;
    m_page.PlaceBitmap(data, 0, width, lines, left / 8, m_page.PageY(), AvailableWidth() / 8);
    m_page.AdvancePage(lines);
    Progress(QStringLiteral("Bit block transfer (obsolete): ") + QString::number(lines) + QStringLiteral(" dot lines."),
             QStringLiteral("<ESC>S"), escPos, InputPos(), KindReceived, left, m_page.PageY() - lines,
             left + AvailableWidth(), m_page.PageY());
}

void clsEmulator::DoPrintLogo(int32_t escPos)
{
    const uint8_t n = m_input.GetByte();
    const int32_t x = m_input.GetWord();
    const int32_t y = m_input.GetWord();
    const QString notation = QStringLiteral("<ESC>g");
    const QString at = QString::number(x) + QStringLiteral(",") + QString::number(y) + QStringLiteral(".");
    if (n >= EmuFlash::LogoSlots || m_flash.Logos[n].IsFree()) {
        Progress(QStringLiteral("Print logotype, Invalid logo number: Logo number ") + QString::number(n) +
                     QStringLiteral(" at position ") + at,
                 notation, escPos, InputPos(), KindWarning);
        return;
    }
    const bool fixedPage = IsFixedPageMode();
    if (fixedPage)
        AllocateFixedPage();
    const EmuLogo& logo = m_flash.Logos[n];
    const int32_t printable = AvailableWidth();
    const int32_t w = std::min(logo.WidthBytes() * 8, printable - x);
    const int32_t h = logo.Height();
    if (w <= 0) {
        Progress(QStringLiteral("Print logotype: Logo number ") + QString::number(n) + QStringLiteral(" at position ") +
                     at + QStringLiteral(" The logo is entirely off the page and not visible."),
                 notation, escPos, InputPos(), KindWarning);
        return;
    }
    const int32_t shift = x % 8;
    const RowPicture picture = ShiftedRows(logo.Data, logo.WidthBytes(), h, w, shift, printable - x);
    if (fixedPage) {
        PlaceOnFixedPage(picture.Rows, picture.Stride, h, x - shift, y);
        ReportFixedPageArea(QStringLiteral("Print bitmap, Fixed Page, at position ") + at, notation, escPos, InputPos(),
                            KindFixedDrawing, x, y, x + w, y + h);
        return;
    }
    if (!PlaceOnVariablePage(picture, x))
        return;
    const int32_t left = LeftMarginDots();
    Progress(QStringLiteral("Print logotype, Variable Page: Logo number ") + QString::number(n) +
                 QStringLiteral(" starting at position ") + QString::number(x) + QStringLiteral("."),
             notation, escPos, InputPos(), KindReceived, left + x, m_page.PageY() - h, left + x + w, m_page.PageY());
}

void clsEmulator::DoRulerLine(int32_t escPos)
{
    const int32_t x1 = m_input.GetWord();
    const int32_t y1 = m_input.GetWord();
    const int32_t x2 = m_input.GetWord();
    const int32_t y2 = m_input.GetWord();
    const uint8_t pattern = m_input.GetByte();
    const QString notation = QStringLiteral("<ESC>r");
    const QString operands = QString::number(x1) + QStringLiteral(",") + QString::number(y1) + QStringLiteral(" to ") +
                             QString::number(x2) + QStringLiteral(",") + QString::number(y2) +
                             QStringLiteral(" with pattern ") + QString::number(pattern);
    const auto warn = [&](const QString& text) { Progress(text, notation, escPos, InputPos(), KindWarning); };
    int32_t w = x2 - x1;
    int32_t h = y2 - y1;
    if (h < 1) {
        warn(QStringLiteral("Invalid Y value on ruler line: ") + operands + QStringLiteral("."));
        return;
    }
    if (w < 1) {
        warn(QStringLiteral("Invalid X value on ruler line: ") + operands + QStringLiteral("."));
        return;
    }
    const bool fixedPage = IsFixedPageMode();
    if (fixedPage)
        AllocateFixedPage();
    const int32_t printable = AvailableWidth();
    const bool widthClipped = x1 + w > printable;
    if (widthClipped)
        w = printable - x1;
    // A line that starts at or beyond the printable width has nothing to draw.
    if (w < 1) {
        warn(QStringLiteral("Ruler line: ") + operands +
             QStringLiteral(". The ruler line is entirely off the page and not visible."));
        return;
    }
    w = (w + 7) / 8 * 8;
    const int32_t bytes = w / 8;
    const int32_t shift = x1 % 8;
    const int32_t stride = bytes + (shift > 0 ? 1 : 0);
    if (!fixedPage && int64_t(h) * stride >= m_maxRAM) {
        warn(QStringLiteral("A ruler line was too large for free memory: ") + operands +
             QStringLiteral(". It was not drawn."));
        return;
    }
    const bool heightClipped = fixedPage && h > m_fixedHeight;
    if (heightClipped)
        h = m_fixedHeight;
    QByteArray rows(qsizetype(h) * bytes, '\0');
    for (int32_t r = 0; r < h; ++r)
        std::fill_n(rows.begin() + qsizetype(r) * bytes, bytes, char(RulerRowByte(pattern, r)));
    const RowPicture picture = ShiftedRows(rows, bytes, h, w, shift, printable - x1);
    if (fixedPage) {
        PlaceOnFixedPage(picture.Rows, picture.Stride, h, x1 - shift, y1);
        ReportFixedPageArea(QStringLiteral("Ruler line, fixed page mode: ") + operands + QStringLiteral(". ") +
                                ClipText(widthClipped, heightClipped),
                            notation, escPos, InputPos(), KindFixedDrawing, x1, y1, x1 + w, y1 + h);
        return;
    }
    if (!PlaceOnVariablePage(picture, x1))
        return;
    const int32_t left = LeftMarginDots();
    Progress(QStringLiteral("Ruler line, variable page mode: ") + operands + QStringLiteral("."), notation, escPos,
             InputPos(), KindReceived, left + x1, m_page.PageY() - h, left + x1 + w, m_page.PageY());
}

// ESC s and ESC l: one dot line per block, reported as one run of blocks.
void clsEmulator::DoDotLineBlock(int32_t escPos)
{
    const bool longLength = EscCommandByte() == 'l';
    const int32_t length = longLength ? m_input.GetWord() : m_input.GetByte();
    if (length == 0) {
        const uint8_t mode = m_input.GetByte();
        if (!longLength)
            PurgeWorkingS(3);
        if (mode <= 1)
            Progress(QStringLiteral("Turn dot line compression ") +
                         (mode == 1 ? QStringLiteral("on.") : QStringLiteral("off.")),
                     QStringLiteral("<ESC>s<0>"), escPos, InputPos(), KindReceived);
        else
            Progress(QStringLiteral("Unknown dot line compression mode: ") + QString::number(mode) +
                         QStringLiteral("."),
                     QStringLiteral("<ESC>s<0>"), escPos, InputPos(), KindWarning);
        m_dotLineCompression = mode == 1;
        m_blockRunEndY = m_page.PageY();
        return;
    }
    if (m_blockRunStartY == -1) {
        m_blockRunStart = escPos;
        m_blockRunStartY = m_page.PageY();
    }
    QByteArray line = m_input.GetBytes(length);
    const int32_t left = LeftMarginDots();
    if (m_dotLineCompression) {
        DecodeError error = DecodeError::None;
        line = DecodeDotLine(line, error);
        if (error != DecodeError::None)
            Progress((longLength ? QStringLiteral("ESC l") : QStringLiteral("ESC s")) +
                         QStringLiteral(" decompression error in this block at line ") +
                         QString::number(m_page.PageY() - m_blockRunStartY) + QStringLiteral(": ") +
                         DecodeErrorText(error) + QStringLiteral("."),
                     QStringLiteral("<ESC>s"), escPos, InputPos(), KindWarning, left, m_page.PageY(), AvailableWidth(),
                     m_page.PageY());
    }
    if (!EnsurePageLines(1))
        return;
    m_page.PlaceBitmap(line, 0, int32_t(line.size()), 1, left / 8, m_page.PageY(), AvailableWidth() / 8);
    m_page.AdvancePage(1);
    m_blockRunEndY = m_page.PageY();
}

void clsEmulator::PurgeWorkingS(int32_t offset)
{
    if (m_blockRunStartY == -1 || !m_sendProgress)
        return;
    const int32_t left = LeftMarginDots();
    Progress(QStringLiteral("ESC s data block: ") + QString::number(m_blockRunEndY - m_blockRunStartY) +
                 QStringLiteral(" dot lines. "),
             QStringLiteral("<ESC>s"), m_blockRunStart, InputPos() - offset - 1, KindReceived, left, m_blockRunStartY,
             left + AvailableWidth(), m_blockRunEndY);
    m_blockRunStartY = -1;
}
