#include "FontDocument.h"

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

FontDocument::FontDocument() : FontBitmap(size_t(CharCount) * DotsPerChar, 0) { SetName(QStringLiteral("Untitled")); }

void FontDocument::SetName(const QString& name)
{
    const QByteArray bytes = name.toLatin1();
    Record.Name.fill(' ');
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), qsizetype(Record.Name.size())),
                Record.Name.begin());
}

QString FontDocument::TrimmedName() const
{
    // A name padded with zero bytes ends at the first of them.
    return QString::fromLatin1(Record.Name.data(), qsizetype(qstrnlen(Record.Name.data(), Record.Name.size())))
        .trimmed();
}

QString FontDocument::Title() const
{
    // A font never read, written or named keeps one title, drawn on or not.
    if (!Named)
        return QStringLiteral("Glyphora - (Unsaved font)");
    QString title = QStringLiteral("Glyphora - ") + TrimmedName();
    // Many fonts keep the name "Untitled": the file tells them apart.
    if (!FontPath.isEmpty())
        title += QStringLiteral(" (") + QFileInfo(FontPath).fileName() + QLatin1Char(')');
    return FontChanged ? title + QStringLiteral(" - Unsaved") : title;
}

void FontDocument::ClearFont()
{
    CharSize.fill(0);
    CharDefined.fill(0);
    std::fill(FontBitmap.begin(), FontBitmap.end(), uint8_t(0));
}

void FontDocument::ClearCharacter(int c)
{
    const auto first = FontBitmap.begin() + ptrdiff_t(c) * DotsPerChar;
    std::fill(first, first + DotsPerChar, uint8_t(0));
}

void FontDocument::SetAllCharSizes(int16_t width, int16_t height)
{
    for (int c = 0; c < CharCount; ++c) {
        Width(c) = width;
        Height(c) = height;
    }
}

void FontDocument::ClampCharSizes()
{
    for (int c = 0; c < CharCount; ++c) {
        Width(c) = int16_t(std::min<int>(Width(c), MaxX));
        Height(c) = int16_t(std::min<int>(Height(c), MaxY));
    }
}

namespace {

// The decimal number at the start of the text, -1 when there is none (such an
// item selects nothing).
int LeadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && digits < 9 && trimmed.at(digits).isDigit())
        ++digits;
    return digits == 0 ? -1 : trimmed.left(digits).toInt();
}

} // namespace

bool IsInRange(const QString& rangeText, int code)
{
    if (rangeText.trimmed() == QStringLiteral("*"))
        return true;
    if (rangeText.isEmpty())
        return false;
    const QStringList items = rangeText.split(QLatin1Char(','));
    for (const QString& item : items) {
        const QStringList parts = item.split(QLatin1Char('-'));
        if (parts.size() >= 2) {
            const int first = LeadingNumber(parts.at(0));
            if (first >= 0 && first <= code && code <= LeadingNumber(parts.at(1)))
                return true;
        } else if (LeadingNumber(item) == code) {
            return true;
        }
    }
    return false;
}

namespace DeclareModule {
namespace {
bool fontMade = false;
} // namespace

FontDocument& Font()
{
    static FontDocument document;
    fontMade = true;
    return document;
}

bool FontMade() { return fontMade; }
} // namespace DeclareModule
