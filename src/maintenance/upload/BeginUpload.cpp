#include "BeginUpload.h"

#include "FirmwarePreparation.h"
#include "comm/clsCommuncation.h"
#include "platform/MessageBox.h"

#include <QByteArray>

#include <algorithm>
#include <array>

namespace {

const QString kFirmware = QStringLiteral("Firmware");
const QString kSpiFirmware = QStringLiteral("SPI Firmware");
const QString kFont = QStringLiteral("Font");
const QString kLogotype = QStringLiteral("Logotype");

constexpr std::array kFontFamilies{2, 3, 4, 5, 7, 8, 9};
constexpr std::array kLogotypeFamilies{4, 5, 7, 8, 9};
constexpr qsizetype kSpiLeadingZeros = 640;

template <std::size_t N> bool Listed(const std::array<int, N>& families, int32_t family)
{
    return std::find(families.begin(), families.end(), family) != families.end();
}

} // namespace

bool BeginUpload::FamilyTakes(const QString& kind, int32_t family)
{
    if (kind == kFont)
        return Listed(kFontFamilies, family);
    if (kind == kLogotype)
        return Listed(kLogotypeFamilies, family);
    return true;
}

BeginUpload::BeginUpload(clsCommuncation& io, XmlStatusReader& xml, bool& bootLoadPending)
    : m_io(io),
      m_xml(xml),
      m_bootLoadPending(bootLoadPending)
{
}

bool BeginUpload::Prepare(const QString& kind, int32_t family, const QString& printerName, const QString& path)
{
    bool send = true;
    if (kind == kFirmware) {
        send = FirmwarePreparation(m_io, m_xml, m_bootLoadPending).Run(family, path) ==
               FirmwarePreparation::Outcome::Continue;
    } else if (kind == kSpiFirmware) {
        send = Announce(m_io, QByteArray(kSpiLeadingZeros, '\0')) == Sent::Written &&
               Announce(m_io, QByteArrayLiteral("\x1B\x26\x73\x0A")) == Sent::Written;
    } else if (kind == kFont || kind == kLogotype) {
        if (!FamilyTakes(kind, family)) {
            platform::MsgBox(QStringLiteral("The ") + printerName + QStringLiteral(" does not support ") +
                                 (kind == kFont ? QStringLiteral("font") : QStringLiteral("logotype")) +
                                 QStringLiteral(" uploading."),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical);
            return false;
        }
        send = Announce(m_io, kind == kFont ? QByteArrayLiteral("\x1B\x26\x00") : QByteArrayLiteral("\x1B\x26\x01")) ==
               Sent::Written;
    }
    // A cancel during the preparation, or a failed command, sends nothing.
    if (send && !m_io.CancelPrint())
        return true;
    m_io.ResetCancelPrint();
    return false;
}

BeginUpload::Sent BeginUpload::Announce(clsCommuncation& io, const QByteArray& bytes)
{
    const bool written = io.WriteDataByt(bytes, int32_t(bytes.size()), false, false) == 0;
    // A cancel, or a failure the connection has already put to the user, ends quietly.
    if (io.CancelPrint())
        return Sent::Cancelled;
    if (written)
        return Sent::Written;
    platform::MsgBox(QStringLiteral("The printer could not be prepared for the file. File upload aborted."));
    return Sent::Failed;
}
