#include "FontGlyphSource.h"

#include "platform/CodePage1252.h"
#include "platform/FontDialog.h"
#include "platform/MessageBox.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// Whatever lies beyond this falls off the canvas at any multiplier ratio up to four.
constexpr int LargestSide = 4 * FontDocument::Rows;

} // namespace

FontGlyphSource::FontGlyphSource(const QFont& font) : m_font(font)
{
    // Smoothed edges would be grey: every pixel has to be ink or paper.
    m_font.setStyleStrategy(QFont::NoAntialias);
}

GlyphImage FontGlyphSource::Render(int code)
{
    const QString text = platform::FromCp1252(QByteArray(1, char(code)));
    const QFontMetrics metrics(m_font);
    const QRect bounds = metrics.boundingRect(text);
    GlyphImage glyph;
    glyph.AdvanceX = metrics.horizontalAdvance(text);
    glyph.LineHeight = metrics.height();
    // Room for parts that reach beyond the advance or below the line, but no
    // more than the canvas can take: a tab measures up to its far tab stop.
    glyph.Width = std::clamp(std::max(glyph.AdvanceX, bounds.right() + 1), 1, LargestSide);
    glyph.Height = std::clamp(std::max(glyph.LineHeight, metrics.ascent() + bounds.bottom() + 1), 1, LargestSide);
    QImage image(glyph.Width, glyph.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(m_font);
        painter.setPen(Qt::black);
        painter.drawText(0, metrics.ascent(), text);
    }
    glyph.Ink.resize(size_t(glyph.Width) * size_t(glyph.Height));
    for (int y = 0; y < glyph.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < glyph.Width; ++x)
            glyph.Ink[size_t(y) * size_t(glyph.Width) + size_t(x)] = qGray(line[x]) < 128 ? 1 : 0;
    }
    return glyph;
}

std::optional<QFont> ChooseInstalledTypeface(const QFont& initial, QWidget* owner)
{
    if (QFontDatabase::families().isEmpty()) {
        platform::MsgBox(QStringLiteral("Hmm..There doesn't seem to be any fonts installed. Uh.. install some and try "
                                        "again."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return std::nullopt;
    }
    return platform::ChooseFont(initial, owner);
}
