#include "StatusEnquiries.h"

#include "LeadingNumber.h"

#include <cmath>

namespace StatusEnquiries {

namespace {

// The flag of a profile whose printer takes the SPI firmware and fuse enquiries.
constexpr int32_t kSpiEnquiries = 0x80;

QStringList EnquiryFamilyEntries(int32_t family, int32_t flags)
{
    const bool mrx9300 = family == 7 || family == 8;
    QStringList entries{QStringLiteral("<ESC><ENQ><1>: Status Enquiry"),
                        QStringLiteral("<ESC><ENQ><2>: Paper-Near End Enquiry")};
    entries << (family == 2 ? QStringLiteral("<ESC><ENQ><4>: Font Enquiry")
                            : QStringLiteral("<ESC><ENQ><4>: Font And Logotype Enquiry"));
    if (!mrx9300)
        entries << QStringLiteral("<ESC><ENQ><5>: Printer Sensors Enquiry");
    entries << QStringLiteral("<ESC><ENQ><6>: Status Report Enquiry")
            << QStringLiteral("<ESC><ENQ><7>: Firmware Version Enquiry")
            << QStringLiteral("<ESC><ENQ><9>: PCB Serial Number Enquiry")
            << QStringLiteral("<ESC><ENQ><10>: PCB Revision Enquiry")
            << QStringLiteral("<ESC><ENQ><11>: Head Temperature Enquiry")
            << QStringLiteral("<ESC><ENQ><12>: Boot Version Enquiry");
    if (!mrx9300)
        entries << QStringLiteral("<ESC><ENQ>=?: Selected Tray Enquiry");
    entries << QStringLiteral("<ESC><ENQ>c: Request Device ID")
            << QStringLiteral("<ESC><ENQ>E: Extended Status Enquiry")
            << QStringLiteral("<ESC><ENQ>P<0>: Parameter Enquiry");
    if (flags & kSpiEnquiries)
        entries << QStringLiteral("<ESC>R<10><200><1><ESC>R<10><201><1>: Request SPI Firmware Version")
                << QStringLiteral("<ESC>R<10><202><1>: Check SPI Status")
                << QStringLiteral("<ESC>R<10><212><1><ESC>R<10><213><1>: High\\Low Fuse Query")
                << QStringLiteral("<ESC>R<10><214><1><ESC>R<10><215><1>: Extended\\Lock Fuse Query");
    return entries;
}

QStringList TextFamilyEntries(bool extended)
{
    QStringList entries{QStringLiteral("!S<CR><LF>: Status Request"),
                        QStringLiteral("!U<CR><LF>: Firmware Version Enquiry")};
    if (extended)
        entries << QStringLiteral("!S R<CR><LF>: Power Off Enquiry")
                << QStringLiteral("!S P 0 1<CR><LF>: Parameter Count Enquiry")
                << QStringLiteral("!Y<CR><LF>: Read Ticket Counter")
                << QStringLiteral("!Y 1<CR><LF>: Read Retracted Ticket Counter")
                << QStringLiteral("!W<CR><LF>: Read Print Progress Indicator");
    return entries;
}

} // namespace

QStringList EntriesFor(int32_t family, int32_t flags)
{
    QStringList entries;
    switch (family) {
    case 2:
    case 5:
    case 7:
    case 8:
    case 9:
        entries = EnquiryFamilyEntries(family, flags);
        break;
    case 6:
        entries = TextFamilyEntries(false);
        break;
    case 10:
        entries = TextFamilyEntries(true);
        break;
    case 11:
        entries = {QStringLiteral("<ESC><ENQ><1>: Status Enquiry"),
                   QStringLiteral("<ESC><ENQ><5></sensor number>: Sensor Enquiry"),
                   QStringLiteral("<ESC><ENQ>P</parameter number>: Parameter Enquiry"),
                   QStringLiteral("<ESC><ENQ>c: Request Configuration"),
                   QStringLiteral("<ESC><ENQ>Q</tray number>: Parameter Enquiry")};
        break;
    default:
        break;
    }
    entries << kCustomEntry;
    return entries;
}

bool NeedsCommandPrefix(int32_t family) { return family == 6 || family == 10; }

bool StartsWithoutDelay(int32_t family) { return family == 11; }

QString CommandOf(const QString& entry) { return entry.section(QLatin1Char(':'), 0, 0); }

std::optional<QString> PlaceholderName(const QString& command)
{
    const qsizetype start = command.indexOf(QStringLiteral("</"));
    if (start < 0)
        return std::nullopt;
    const qsizetype end = command.indexOf(QLatin1Char('>'), start + 2);
    return end < 0 ? command.mid(start + 2) : command.mid(start + 2, end - start - 2);
}

QString PlaceholderPrompt(const QString& name)
{
    return QStringLiteral("Please enter a ") + name +
           QStringLiteral(" to complete the command, or click cancel to abort.");
}

std::optional<int32_t> PlaceholderValue(const QString& answer)
{
    const double value = std::nearbyint(printer::LeadingValue(answer));
    if (value < 0 || value > 255)
        return std::nullopt;
    return int32_t(value);
}

QString FillPlaceholder(const QString& entry, const QString& name, int32_t value)
{
    QString filled = entry;
    return filled.replace(QStringLiteral("</") + name + QLatin1Char('>'),
                          QLatin1Char('<') + QString::number(value) + QLatin1Char('>'));
}

QString EscapeColons(const QString& typed)
{
    QString escaped = typed;
    return escaped.replace(QLatin1Char(':'), QStringLiteral("<58>"));
}

int32_t BoundedDelay(const QString& text)
{
    const double value = printer::LeadingValue(text);
    if (!(value >= 20))
        return 20;
    return value > 65535 ? 65535 : int32_t(std::nearbyint(value));
}

int32_t SendDelay(const QString& text)
{
    const double value = std::nearbyint(printer::LeadingValue(text));
    if (!(value >= 0))
        return 0;
    return value > 65535 ? 65535 : int32_t(value);
}

} // namespace StatusEnquiries
