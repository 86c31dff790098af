#include "FontTools.h"

#include "DrawingTools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Applies a computed bound by the rule shared by width and height: a value
// off the canvas pins the bound to the edge the change moved towards, or
// leaves it when invalid values are kept.
void ApplyBound(int16_t& bound, int value, int max, const FontTools::BindSettings& settings)
{
    if (value >= 0 && value <= max)
        bound = int16_t(value);
    else if (!settings.KeepInvalid)
        bound = int16_t(settings.N >= 0 ? max : 0);
}

} // namespace

namespace FontTools {

bool IsSelected(const FontDocument& font, const QString& range, int c, bool ignoreUndefined)
{
    const QString text = range.isEmpty() ? QString::number(font.CurrentChar) : range;
    return IsInRange(text, c) && (!ignoreUndefined || font.IsDefined(c));
}

int UsedWidth(const FontDocument& font, int c)
{
    for (int x = font.MaxX; x >= 0; --x)
        for (int y = 0; y <= font.MaxY; ++y)
            if (font.Dot(x, y, c) == FontDocument::Ink)
                return x + 1;
    return 0;
}

int UsedHeight(const FontDocument& font, int c)
{
    for (int y = font.MaxY; y >= 0; --y)
        for (int x = 0; x <= font.MaxX; ++x)
            if (font.Dot(x, y, c) == FontDocument::Ink)
                return y + 1;
    return 0;
}

void ShiftCharacters(FontDocument& font, const QString& range, int h, int v, bool ignoreUndefined, bool wrap)
{
    DrawingTools tools(font);
    tools.WrapShift = wrap;
    for (int c = 0; c < FontDocument::CharCount; ++c) {
        if (!IsSelected(font, range, c, ignoreUndefined))
            continue;
        for (int i = 0; i < std::abs(h); ++i)
            h >= 0 ? tools.ShiftRight(c) : tools.ShiftLeft(c);
        for (int i = 0; i < std::abs(v); ++i)
            v >= 0 ? tools.ShiftDown(c) : tools.ShiftUp(c);
    }
}

QString Bind(FontDocument& font, const BindSettings& settings, const CharacterProgress& progress)
{
    const int n = settings.N;
    if (settings.Option == BindOption::SetWidth && (n < 0 || n > font.MaxX))
        return QStringLiteral("You cannot set the selected bound to negitive values, or values greater than the total "
                              "width of the character.");
    if (settings.Option == BindOption::SetHeight && (n < 0 || n > font.MaxY))
        return QStringLiteral("You cannot set the selected bound to negitive values, or values greater than the total "
                              "height of the character.");
    if ((settings.Option == BindOption::AdjustWidth || settings.Option == BindOption::AdjustHeight) && n == 0)
        return QString();

    int widest = 0;
    if (settings.Option == BindOption::FixedWidthPlus)
        for (int c = 0; c < FontDocument::CharCount; ++c)
            if (IsSelected(font, settings.Range, c, false))
                widest = std::max(widest, UsedWidth(font, c));

    constexpr int Space = 32;
    for (int c = 0; c < FontDocument::CharCount; ++c) {
        if (progress)
            progress(c);
        if (!IsSelected(font, settings.Range, c, settings.IgnoreUndefined))
            continue;
        switch (settings.Option) {
        case BindOption::WidthPlus:
            ApplyBound(font.Width(c), UsedWidth(font, c) + n, font.MaxX, settings);
            break;
        case BindOption::FixedWidthPlus:
            ApplyBound(font.Width(c), widest + n, font.MaxX, settings);
            break;
        case BindOption::AdjustWidth:
            ApplyBound(font.Width(c), font.Width(c) + n, font.MaxX, settings);
            break;
        case BindOption::AdjustHeight:
            ApplyBound(font.Height(c), font.Height(c) + n, font.MaxY, settings);
            break;
        case BindOption::OptimizeHeight:
            if (c == Space)
                break;
            font.Height(c) = int16_t(UsedHeight(font, c));
            if (font.Height(c) == 0 && settings.UndefineZeroHeight)
                font.SetDefined(c, false);
            break;
        case BindOption::SetWidth:
            font.Width(c) = int16_t(n);
            break;
        case BindOption::SetHeight:
            font.Height(c) = int16_t(n);
            break;
        }
    }
    font.MarkChanged();
    return QString();
}

QString CanvasSizeRefusal(int maxX, int maxY)
{
    if (maxY < 15 || maxY > FontDocument::BufferMaxY)
        return QStringLiteral("The custom Y value is outside the acceptable range. Please enter a value between 15 and "
                              "255.");
    if (maxX < 15 || maxX > FontDocument::BufferMaxX)
        return QStringLiteral("The custom X value is outside the acceptable range. Please enter a value between 15 and "
                              "127.");
    return QString();
}

QString SetCanvasSize(FontDocument& font, int maxX, int maxY)
{
    const QString refusal = CanvasSizeRefusal(maxX, maxY);
    if (!refusal.isEmpty())
        return refusal;
    font.MaxX = maxX;
    font.MaxY = maxY;
    const auto sizes = font.CharSize;
    font.ClampCharSizes();
    if (sizes != font.CharSize)
        font.MarkChanged();
    return QString();
}

QString SetFontName(FontDocument& font, const QString& name, double fontNumber, double charSetNumber)
{
    FontRecord& record = font.Record;
    if (name.size() > qsizetype(record.Name.size()))
        return QStringLiteral("The length of the name of the font may not exceed 27 characters including spaces. "
                              "Please adjust the name and click OK again.");
    const QByteArray text = name.trimmed().toLatin1();
    record.Name.fill('\0');
    std::copy(text.begin(), text.end(), record.Name.begin());
    font.Named = true;
    font.MarkChanged();
    const long number = std::lround(fontNumber);
    if (number < 0 || number > 255)
        return QStringLiteral("The value for the font number is invalid. Select a number from 0 to 255.");
    record.FontNumber = uint8_t(number);
    const long charSet = std::lround(charSetNumber);
    if (charSet < 0 || charSet > 255)
        return QStringLiteral("The value for the character set number is invalid. Select a number from 0 to 255.");
    record.CharSetNumber = uint8_t(charSet);
    return QString();
}

std::optional<StrayDot> FindStrayDot(const FontDocument& font)
{
    for (int c = 0; c < FontDocument::CharCount; ++c) {
        const int width = font.CharSize[size_t(2 * c)];
        const int height = font.CharSize[size_t(2 * c + 1)];
        for (int x = 0; x <= font.MaxX; ++x)
            for (int y = 0; y <= font.MaxY; ++y)
                if ((x >= width || y >= height) && font.Dot(x, y, c) == FontDocument::Ink)
                    return StrayDot{c, x, y};
    }
    return std::nullopt;
}

} // namespace FontTools
