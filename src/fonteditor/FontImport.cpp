#include "FontImport.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace {

// The ink extent of the glyph: its rightmost column and lowest row, -1 when blank.
std::pair<int, int> InkExtent(const GlyphImage& glyph)
{
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < glyph.Height; ++y)
        for (int x = 0; x < glyph.Width; ++x)
            if (glyph.IsInk(x, y)) {
                right = std::max(right, x);
                bottom = y;
            }
    return {right, bottom};
}

QString TimeLeft(double seconds)
{
    const int whole = int(seconds);
    return QStringLiteral("%1 minutes %2 seconds").arg(whole / 60).arg(whole % 60);
}

// Halves go to the even neighbour, as the canvas mapping has always rounded.
int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

} // namespace

FontImport::Outcome FontImport::Convert(const Settings& settings, std::array<int, 3>& markers, const Hooks& hooks)
{
    const auto progress = [&hooks](const QString& status, const QString& time) {
        if (hooks.Progress)
            hooks.Progress(status, time);
    };
    const auto stepStops = [&hooks](int code, const GlyphImage* glyph) {
        return hooks.Step && hooks.Step(code, glyph);
    };

    std::vector<int> codes;
    for (int c = 0; c < FontDocument::CharCount; ++c)
        if (IsInRange(settings.Range, c))
            codes.push_back(c);
    const double m = std::max(settings.H, settings.V);
    // Both steps are at most 1, so every source pixel is visited and none is skipped.
    const double stepX = settings.H / m;
    const double stepY = settings.V / m;

    progress(QStringLiteral("Analysis Pass..."), QString());
    int rightmost = -1;
    int lowest = -1;
    for (int c : codes) {
        const auto [right, bottom] = InkExtent(m_source.Render(c));
        rightmost = std::max(rightmost, right);
        lowest = std::max(lowest, bottom);
    }
    // The canvas measures of the extent, in the mapping the sampling uses.
    const QString tooLarge = QStringLiteral(
        "Some characters in the imported font will be too %1 for the viewable area. The result will be either the font "
        "being cut off, or the bounds of the font being set incorrectly. Do you wish to continue the import?");
    if ((stepX * rightmost > m_font.MaxX && hooks.Confirm && !hooks.Confirm(tooLarge.arg(QStringLiteral("wide")))) ||
        (stepY * lowest > m_font.MaxY && hooks.Confirm && !hooks.Confirm(tooLarge.arg(QStringLiteral("tall"))))) {
        progress(QStringLiteral("Ready."), QString());
        return Outcome::Declined;
    }

    const int remembered = m_font.CurrentChar;
    bool stopped = false;
    double secondsSpent = 0;
    int measured = 0;
    int done = 0;
    QElapsedTimer clock;
    for (int c : codes) {
        if (done > 0) {
            secondsSpent += double(clock.restart()) / 1000.0;
            ++measured;
        } else {
            clock.start();
        }
        const QString time = done == 0 ? QString()
                             : measured <= 8
                                 ? QStringLiteral("Estimating Ti..")
                                 : TimeLeft(secondsSpent / measured * double(qsizetype(codes.size()) - done - 1) + 1);
        progress(QStringLiteral("Character: %1 of 255").arg(c), time);
        if (stepStops(c, nullptr)) {
            stopped = true;
            break;
        }
        m_font.SetDefined(c, true);
        ++done;
        m_font.CurrentChar = c;
        if (!settings.Overlay)
            m_font.ClearCharacter(c);
        const GlyphImage glyph = m_source.Render(c);
        const int advance = std::max(glyph.AdvanceX, 1);
        const int lineHeight = std::max(glyph.LineHeight, 1);
        m_font.Width(c) = int16_t(std::min(RoundHalfEven(advance * stepX) - 1, m_font.MaxX) + 1);
        m_font.Height(c) = int16_t(std::min(RoundHalfEven(lineHeight * stepY) - 1, m_font.MaxY) + 1);
        Sample(glyph, c, stepX, stepY);
        if (stepStops(c, &glyph)) {
            stopped = true;
            break;
        }
    }

    markers = MarkerRows();
    progress(QStringLiteral("Ready."), QString());
    if (!stopped) {
        const QByteArray name = settings.Name.toLatin1().left(qsizetype(m_font.Record.Name.size()));
        m_font.Record.Name.fill('\0');
        std::copy(name.begin(), name.end(), m_font.Record.Name.begin());
        m_font.Named = true;
    }
    m_font.CurrentChar = remembered;
    // The imported dots are in no file yet: the save prompt has to guard them.
    if (done > 0)
        m_font.MarkChanged();
    return stopped ? Outcome::Stopped : Outcome::Completed;
}

void FontImport::Sample(const GlyphImage& glyph, int c, double stepX, double stepY)
{
    for (int ry = 0; ry < glyph.Height; ++ry) {
        const int y = RoundHalfEven(ry * stepY);
        if (y > m_font.MaxY)
            break;
        for (int rx = 0; rx < glyph.Width; ++rx) {
            const int x = RoundHalfEven(rx * stepX);
            if (x > m_font.MaxX)
                break;
            if (glyph.IsInk(rx, ry))
                m_font.Dot(x, y, c) = FontDocument::Ink;
        }
    }
}

std::array<int, 3> FontImport::MarkerRows() const
{
    constexpr int LetterM = 109;
    constexpr int LetterE = 69;
    const auto rowHasInk = [this](int c, int y, int columns) {
        for (int x = 0; x < columns; ++x)
            if (m_font.Dot(x, y, c) == FontDocument::Ink)
                return true;
        return false;
    };
    const auto highestInkRow = [&](int c) {
        for (int y = 0; y <= m_font.MaxY; ++y)
            if (rowHasInk(c, y, m_font.MaxX + 1))
                return y;
        return -1;
    };
    int baseline = -1;
    const int columnsOfM = std::min<int>(m_font.Width(LetterM), m_font.MaxX + 1);
    for (int y = std::min<int>(m_font.Height(LetterM), m_font.MaxY + 1) - 1; y >= 0 && baseline < 0; --y)
        if (rowHasInk(LetterM, y, columnsOfM))
            baseline = y;
    const int topOfM = highestInkRow(LetterM);
    const int topOfE = highestInkRow(LetterE);
    std::array<int, 3> rows{};
    rows[Top] = topOfE < 0 ? -1 : topOfE - 1;
    rows[LowerCase] = topOfM < 0 ? -1 : topOfM - 1;
    rows[Baseline] = baseline;
    return rows;
}
