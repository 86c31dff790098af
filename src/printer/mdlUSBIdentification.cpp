#include "mdlUSBIdentification.h"

#include <QStringList>

namespace {

const QString kSerialMarker = QStringLiteral("~SN");
const QString kPriorityMarker = QStringLiteral("~P");

// The four characters after the marker when the text is long enough for them;
// empty otherwise.
QString IdAfter(const QString& devicePath, const QString& marker, qsizetype* found = nullptr)
{
    const qsizetype at = devicePath.indexOf(marker, 0, Qt::CaseInsensitive);
    if (found)
        *found = at;
    if (at < 0 || devicePath.size() <= at + 9)
        return {};
    return devicePath.mid(at + 4, 4).toUpper();
}

// The first four characters of the pattern against the id: each must equal the
// id's character at that place or be "?".
bool IdMatches(QStringView pattern, const QString& id)
{
    for (qsizetype k = 0; k < 4; ++k) {
        const QChar p = k < pattern.size() ? pattern[k] : QChar();
        if (p == u'?')
            continue;
        if (p.isNull() || k >= id.size() || p != id[k])
            return false;
    }
    return true;
}

bool IsExclusionOf(const QString& entry, const QString& id)
{
    return entry.startsWith(u'-') && IdMatches(QStringView(entry).mid(1), id);
}

// The decimal digits after "~P" in the part of the entry before its name; 0 without them.
int32_t EntryPriority(const QString& entry)
{
    const QStringView markers = QStringView(entry).left(entry.indexOf(u':'));
    const qsizetype at = markers.indexOf(kPriorityMarker);
    if (at < 0)
        return 0;
    int32_t priority = 0;
    for (qsizetype i = at + kPriorityMarker.size(); i < markers.size() && markers[i].isDigit(); ++i) {
        if (priority > (INT32_MAX - 9) / 10)
            break;
        priority = priority * 10 + markers[i].digitValue();
    }
    return priority;
}

// How one profile's product list judges a product id.
struct ProductMatch {
    bool matched = false;
    bool askDevice = false;
    bool showSerial = false;
    int32_t priority = 0;
    QString entry;
};

ProductMatch MatchProduct(const QStringList& entries, const QString& pid, int32_t& bestPriority)
{
    ProductMatch match;
    match.entry = entries.first();
    for (const QString& entry : entries) {
        if (entry == u"*") {
            match.matched = true;
        } else if (entry == u"!") {
            match.askDevice = true;
        } else if (entry == kSerialMarker) {
            match.showSerial = true;
        } else if (IsExclusionOf(entry, pid)) {
            match.matched = false;
        } else if (IdMatches(entry, pid)) {
            match.matched = true;
            match.entry = entry;
            if (entry.contains(kPriorityMarker)) {
                match.priority = EntryPriority(entry);
                bestPriority = std::max(bestPriority, match.priority);
            }
        }
    }
    return match;
}

bool VendorMatches(const QStringList& entries, const QString& vid)
{
    bool matched = false;
    for (const QString& entry : entries) {
        if (entry == u"*")
            matched = true;
        else if (IsExclusionOf(entry, vid))
            matched = false;
        else if (IdMatches(entry, vid))
            matched = true;
    }
    return matched;
}

} // namespace

USBDeviceIds ParseUSBDevicePath(const QString& devicePath)
{
    USBDeviceIds ids;
    ids.VID = IdAfter(devicePath, QStringLiteral("VID"));
    qsizetype pidAt = -1;
    ids.PID = IdAfter(devicePath, QStringLiteral("PID"), &pidAt);
    if (!ids.PID.isEmpty()) {
        // "PID_dddd#" is nine characters; the serial's closing "#" is looked for
        // from the character after its first.
        const qsizetype start = pidAt + 9;
        const qsizetype end = devicePath.indexOf(u'#', start + 1);
        if (end >= 0)
            ids.Serial = devicePath.mid(start, end - start).toUpper().replace(u'&', u'-');
    }
    return ids;
}

USBPrinterIdentifier::USBPrinterIdentifier(QList<USBPrinterClaim> profiles, bool forceUSBSerial,
                                           DeviceNameReader readDeviceName)
    : m_profiles(std::move(profiles)),
      m_forceUSBSerial(forceUSBSerial),
      m_readDeviceName(std::move(readDeviceName))
{
}

QString USBPrinterIdentifier::IdentifyUSBPrinter(const QString& DevicePath, QString& GUID) const
{
    const USBDeviceIds ids = ParseUSBDevicePath(DevicePath);
    int32_t bestPriority = 0;
    QString result;
    for (const USBPrinterClaim& profile : m_profiles) {
        if (profile.USBVendorID.isEmpty() || profile.USBProductID.isEmpty())
            continue;
        if (!VendorMatches(profile.USBVendorID.split(u','), ids.VID))
            continue;
        const ProductMatch product = MatchProduct(profile.USBProductID.split(u','), ids.PID, bestPriority);
        if (!product.matched || product.priority != bestPriority)
            continue;
        const qsizetype colon = product.entry.indexOf(u':');
        QString name;
        if (colon >= 0)
            name = product.entry.mid(colon + 1);
        else if (product.askDevice && m_readDeviceName)
            name = m_readDeviceName(DevicePath);
        if (colon < 0 && name.isEmpty())
            name = profile.PrinterName;
        result = QStringLiteral("USB Printer: ") + name;
        GUID = profile.PrinterGUID;
        if (product.entry.contains(kSerialMarker) || product.showSerial || m_forceUSBSerial)
            result += QStringLiteral(" (") + ids.Serial + u')';
    }
    return result.isEmpty() ? DevicePath : result;
}
