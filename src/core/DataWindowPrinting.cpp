#include "DataWindowPrinting.h"

#include "core/DataWindowLayout.h"
#include "core/mdlError.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <array>

namespace mdlGeneral {
namespace {

// Layout of the page in inches from the top left corner of the printable area.
constexpr double kBodyLeft = 0.3;
constexpr double kBodyTop = 1.4;
// The body is narrower and shorter than the printable area by these.
constexpr double kWidthAllowance = 0.6;
constexpr double kHeightAllowance = 2.77;
constexpr double kFrameRight = 0.225;
constexpr double kRuleInset = 0.15;
constexpr double kRuleThickness = 0.01;

const std::array<QString, 4> kAddressBlock = {
    QStringLiteral("Norvale"),
    QStringLiteral("Printer Integration Tools"),
    QStringLiteral("Quorvel Support"),
    QStringLiteral("quorvel.support@norvale.invalid"),
};

bool PaperSizeSupported(QPageSize::PageSizeId size)
{
    switch (size) {
    case QPageSize::Letter:
    case QPageSize::LetterSmall:
    case QPageSize::Tabloid:
    case QPageSize::Ledger:
    case QPageSize::Legal:
    case QPageSize::Executive:
    case QPageSize::A3:
    case QPageSize::A4:
    case QPageSize::A4Small:
    case QPageSize::JisB4:
    case QPageSize::Folio:
    case QPageSize::Imperial10x14:
    case QPageSize::Note:
        return true;
    default:
        return false;
    }
}

QFont Font(const QString& family, double points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleHint(family == QLatin1String("Courier New") ? QFont::TypeWriter : QFont::SansSerif);
    return font;
}

// Draws on the printer in inches, from the top left corner of the printable area.
class PageWriter {
public:
    explicit PageWriter(QPrinter& printer) : m_printer(printer), m_dpi(printer.resolution())
    {
        const QRectF printable = printer.pageRect(QPrinter::Inch);
        m_width = printable.width();
        m_height = printable.height();
    }

    bool Begin() { return m_painter.begin(&m_printer); }
    void End() { m_painter.end(); }
    bool NewPage() { return m_printer.newPage(); }

    double Width() const { return m_width; }
    double Height() const { return m_height; }

    void SetFont(const QFont& font)
    {
        m_painter.setFont(font);
        m_metrics = QFontMetricsF(font, &m_printer);
    }
    double TextWidth(const QString& text) const { return m_metrics.horizontalAdvance(text) / m_dpi; }
    double TextHeight() const { return m_metrics.height() / m_dpi; }

    // The text with its top left corner at (x, y).
    void Print(double x, double y, const QString& text)
    {
        m_painter.drawText(QPointF(x * m_dpi, y * m_dpi + m_metrics.ascent()), text);
    }
    // The text ending kFrameRight from the right edge.
    void PrintRightAligned(double y, const QString& text) { Print(m_width - kFrameRight - TextWidth(text), y, text); }
    void Rule(double y)
    {
        m_painter.fillRect(
            QRectF(kRuleInset * m_dpi, y * m_dpi, (m_width - 2 * kRuleInset) * m_dpi, kRuleThickness * m_dpi),
            Qt::black);
    }
    void Logo(double x, double y, double width, double height)
    {
        const QRectF frame(x * m_dpi, y * m_dpi, width * m_dpi, height * m_dpi);
        m_painter.save();
        m_painter.setPen(QPen(Qt::black, kRuleThickness * m_dpi));
        m_painter.drawRect(frame);
        m_painter.setFont(Font(QStringLiteral("Arial"), 20, true));
        m_painter.drawText(frame, Qt::AlignCenter, QStringLiteral("Quorvel"));
        m_painter.restore();
    }

private:
    QPrinter& m_printer;
    QPainter m_painter;
    QFontMetricsF m_metrics{QFont()};
    double m_dpi;
    double m_width = 0;
    double m_height = 0;
};

QString DateLine()
{
    return QLocale::system().toString(QDate::currentDate(), QStringLiteral("MMMM dd, yyyy")) +
           QStringLiteral(" - V.%1.%2.%3").arg(QV_VERSION_MAJOR).arg(QV_VERSION_MINOR).arg(QV_VERSION_REVISION);
}

void SetupNewPage(PageWriter& page, int16_t n, int16_t m, const QString& documentName, const QString& title,
                  int16_t fontSize)
{
    mdlError::Trapped(QStringLiteral("General:SetupNewPage"), [&] {
        page.Logo(0.25, 0.3, 3.5, 0.548192);
        page.SetFont(Font(QStringLiteral("Lucida Sans"), 11));
        page.Print(0.225, 1.0, title);
        page.Rule(1.275);
        page.PrintRightAligned(1.0, DateLine());
        double pageLine = 0.8;
        if (!documentName.isEmpty()) {
            page.PrintRightAligned(0.8, QStringLiteral("Document Name: ") + documentName);
            pageLine = 0.6;
        }
        page.PrintRightAligned(pageLine, QStringLiteral("Page %1 of %2").arg(n).arg(m));
        page.Rule(page.Height() - 1.35);
        double y = page.Height() - 1.15;
        page.SetFont(Font(QStringLiteral("Arial"), 12, true));
        for (const QString& line : kAddressBlock) {
            page.Print(0.2, y, line);
            y += page.TextHeight();
            page.SetFont(Font(QStringLiteral("Arial"), 12));
        }
        page.SetFont(Font(QStringLiteral("Courier New"), fontSize));
    });
}

} // namespace

void PrintDataWindow(const QString& text, int16_t fontSize, const QString& documentName)
{
    if (text.isEmpty()) {
        platform::MsgBox(QStringLiteral("There is no data in the data window."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!platform::ShowPrintDialog(printer))
        return;
    if (!PaperSizeSupported(printer.pageLayout().pageSize().id()) &&
        platform::MsgBox(QStringLiteral("This program does not support the paper size you have selected. This "
                                        "program can still print, but the results are unpredictable and may cause "
                                        "this application or the printer driver to crash. Do you still want to "
                                        "print the document?"),
                         platform::MsgButtons::YesNo, platform::MsgIcon::None,
                         QStringLiteral("Scrivane - Unsupported Paper Size")) != platform::vbYes)
        return;

    PageWriter page(printer);
    // Whatever fails, the pages begun so far are finished and printed.
    try {
        if (!page.Begin())
            return;
        page.SetFont(Font(QStringLiteral("Courier New"), fontSize));
        const double lineHeight = page.TextHeight();
        const QList<DataWindowLayout::PlacedLine> placed = DataWindowLayout::LayOut(
            text.split(QStringLiteral("\r\n")), page.Width() - kWidthAllowance, lineHeight,
            page.Height() - kHeightAllowance, [&page](const QString& piece) { return page.TextWidth(piece); });
        const auto pages = int16_t(placed.last().page);
        int32_t current = 1;
        SetupNewPage(page, 1, pages, documentName, PrintoutTitle, fontSize);
        for (const DataWindowLayout::PlacedLine& line : placed) {
            if (line.page != current) {
                current = line.page;
                if (!page.NewPage())
                    break;
                SetupNewPage(page, int16_t(current), pages, documentName, PrintoutTitle, fontSize);
            }
            page.Print(kBodyLeft, kBodyTop + line.top, line.text);
        }
    } catch (...) {
    }
    page.End();
}

} // namespace mdlGeneral
