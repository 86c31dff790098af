#include "FirmwarePreparation.h"

#include "BeginUpload.h"
#include "FirmwareChecksums.h"
#include "UploadKinds.h"
#include "comm/clsCommuncation.h"
#include "core/FileFunctions.h"
#include "core/GeneralUtilities.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "printer/XmlStatusReader.h"

namespace {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

const QByteArray kLoadRequest("!C\n\r!H F\n\r");
const QByteArray kLoaderReady("MRXM3 F/W load:\r\nWaiting for F/W\r\n");
const QByteArray kExitApplication("\x1B\xFF\x00", 3);
const QByteArray kBootMode("\x1B\x01", 2);
const QByteArray kFirmwareFollows("\x1B\x00", 2);
const QByteArray kVersionEnquiry("\x1B\x05\x07", 3);
constexpr qsizetype kLeadingZeros = 640;
constexpr int32_t kBootBitRate = 115200;
constexpr int32_t kReplyPauseMs = 250;
// Yes, No and Cancel with the critical icon; No is the default button.
constexpr uint32_t kIncompatibilityStyle = 3 + 16 + 256;

const QString kBootwareTitle = QStringLiteral("Load PVS-Series Bootware File");
const QString kFirmwareTitle = QStringLiteral("Load PVS-Series Firmware File");
const QString kNotInBootMode =
    QStringLiteral("The printer did not confirm that it was in boot mode. Would you still like to try to load the "
                   "firmware file?");

bool FamilyAsksVersion(int32_t family) { return family == 2 || family == 3 || family == 5 || family == 9; }

QString IncompatibilityText(const QByteArray& version)
{
    return QStringLiteral("Your MRX 4700 series printer currently has firmware version ") +
           QString::number(uint8_t(version.at(0))) +
           QStringLiteral("%1").arg(uint8_t(version.at(1)), 2, 10, QChar('0')) +
           QStringLiteral(" installed. This firmware version has problems loading the firmware you have selected to "
                          "load. If you continue and try to load this file, the printer may become unusable and will "
                          "require bootloading. \r\n\r\nYou will first need to update this unit to firmware 330 or "
                          "higher to load the firmware you selected. This file is available from the firmware list in "
                          "Quorvel.\r\n\r\nDo you want to upload this file anyway and risk a printer malfunction?");
}

} // namespace

FirmwarePreparation::Route FirmwarePreparation::ChooseRoute(int32_t family, const QByteArray& image)
{
    if (family == kFamilyMrxm3)
        return Route::Mrxm3LoadRequest;
    const bool boot = mdlGeneral::strGetTagData(platform::FromCp1252(image), 0) == QStringLiteral("BOOT");
    if (FirmwareChecksums::IsValidPacImage(image))
        return boot ? Route::PvsBootware : Route::PvsFirmware;
    return boot ? Route::Bootware : Route::Application;
}

bool FirmwarePreparation::VersionTooOld(const QByteArray& reply)
{
    if (reply.size() != 2)
        return false;
    const uint8_t major = uint8_t(reply.at(0));
    const uint8_t minor = uint8_t(reply.at(1));
    return major < 3 || (major == 3 && minor < 29);
}

bool FirmwarePreparation::NeedsIncompatibilityQuestion(int32_t family, const QByteArray& versionReply,
                                                       qsizetype imageSize)
{
    return family == 9 && imageSize > kLargestOldImage && VersionTooOld(versionReply);
}

FirmwarePreparation::FirmwarePreparation(clsCommuncation& io, XmlStatusReader& xml, bool& bootLoadPending)
    : m_io(io),
      m_xml(xml),
      m_bootLoadPending(bootLoadPending)
{
}

FirmwarePreparation::Outcome FirmwarePreparation::Run(int32_t family, const QString& path)
{
    if (family == kFamilyMrxm3)
        return LoadRequest();
    if (family == kFamilyPvs && AskForHardwareHandshake() == Outcome::Stop)
        return Outcome::Stop;
    QByteArray image;
    QString failure;
    const int32_t error = mdlFileFunctions::ReadWholeFile(path, kLargestUploadFileBytes, image, failure);
    if (error != 0 || image.isEmpty()) {
        MsgBox(QStringLiteral("Quorvel was unable to read the file from disk: ") +
               (error != 0 ? failure : path + QStringLiteral(": it is empty")) +
               QStringLiteral(". File upload aborted."));
        return Outcome::Stop;
    }
    switch (ChooseRoute(family, image)) {
    case Route::PvsBootware:
        return PvsBootware();
    case Route::PvsFirmware:
        return PvsFirmware();
    case Route::Bootware:
        return Bootware();
    case Route::Application:
    case Route::Mrxm3LoadRequest:
        break;
    }
    return Application(family, image.size());
}

FirmwarePreparation::Outcome FirmwarePreparation::LoadRequest()
{
    // A request that did not go out gets no answer, and the answer is checked.
    (void)m_io.WriteDataByt(kLoadRequest, int32_t(kLoadRequest.size()), false, false);
    m_io.Sleep(400);
    int32_t quiet = -1;
    if (clsCommuncation::BytArrayFromString(m_io.GetAllData(quiet)) == kLoaderReady)
        return Outcome::Continue;
    MsgBox(QStringLiteral("The printer did not specify that it was ready to receive firmware. Load process aborted."));
    return Outcome::Stop;
}

FirmwarePreparation::Outcome FirmwarePreparation::AskForHardwareHandshake()
{
    if (m_io.CurrentInterface() != clsCommuncation::InterfaceSerial ||
        m_io.CommSettings->Handshaking().contains(QStringLiteral("Hardware")))
        return Outcome::Continue;
    const int answer =
        MsgBox(QStringLiteral("In order to load firmware via serial on a PVS12 printer, you must use hardware "
                              "handshaking. Do you wish to change to hardware handshaking now?"),
               MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("settings Problem"));
    if (answer == platform::vbCancel)
        return Outcome::Stop;
    if (answer == platform::vbYes) {
        m_io.CommSettings->Handshaking = QStringLiteral("Hardware (Windows)");
        m_io.ClosePorts(false);
        m_io.QueryOpenPorts(false);
    }
    return Outcome::Continue;
}

bool FirmwarePreparation::StatusMode(int32_t& mode)
{
    if (m_xml.GetXMLData(XmlStatusReader::RequestStatus, 0, 0, false) != XmlStatusReader::ResultDone)
        return false;
    mode = m_xml.GetApplMode();
    return true;
}

std::optional<FirmwarePreparation::Outcome> FirmwarePreparation::Send(const QByteArray& bytes)
{
    switch (BeginUpload::Announce(m_io, bytes)) {
    case BeginUpload::Sent::Written:
        return std::nullopt;
    case BeginUpload::Sent::Cancelled:
        // Begin Upload's check point ends the run without a transfer.
        return Outcome::Continue;
    case BeginUpload::Sent::Failed:
        break;
    }
    return Outcome::Stop;
}

FirmwarePreparation::Outcome FirmwarePreparation::PvsBootware()
{
    int32_t mode = 0;
    if (!StatusMode(mode)) {
        if (const auto end = Send(kExitApplication))
            return *end;
        m_io.Wait(3500);
    } else {
        bool inApplication = false;
        if (mode == XmlStatusReader::ResultApplication) {
            inApplication = true;
            const int answer = MsgBox(
                QStringLiteral("This is a PVS-Series bootware file. In order to load it, the printer must exit its "
                               "current application. After loading this file, you will also have to reload your "
                               "firmware file. Do you want to exit the printer application before loading now?"),
                MsgButtons::YesNoCancel, MsgIcon::None, kBootwareTitle);
            if (answer == platform::vbCancel)
                return Outcome::Stop;
            if (answer == platform::vbYes) {
                if (const auto end = Send(kExitApplication))
                    return *end;
                m_io.Wait(4000);
                if (StatusMode(mode) && mode != XmlStatusReader::ResultBootCode) {
                    if (MsgBox(kNotInBootMode, MsgButtons::YesNo) != platform::vbYes)
                        return Outcome::Stop;
                    if (const auto end = Send(kExitApplication))
                        return *end;
                    m_io.Wait(3500);
                    if (const auto end = Send(kBootMode))
                        return *end;
                    m_bootLoadPending = true;
                }
            }
        }
        if (!inApplication &&
            MsgBox(QStringLiteral("You are about to load a PVS-Series bootware file. After loading this file, you "
                                  "will also have to reload a firmware file or the printer will not be able to "
                                  "operate. Select OK to proceed, or cancel to Abort."),
                   MsgButtons::OKCancel, MsgIcon::Information, kBootwareTitle) == platform::vbCancel)
            return Outcome::Stop;
    }
    if (const auto end = Send(kBootMode))
        return *end;
    m_bootLoadPending = true;
    return Outcome::Continue;
}

FirmwarePreparation::Outcome FirmwarePreparation::PvsFirmware()
{
    Discard();
    int32_t mode = 0;
    if (!StatusMode(mode)) {
        if (const auto end = Send(kExitApplication))
            return *end;
        m_io.Wait(3000);
    } else if (mode == XmlStatusReader::ResultApplication) {
        const int answer =
            MsgBox(QStringLiteral("This is a PVS-Series firmware file. In order to load it, the printer must exit its "
                                  "current application. Do you want to exit the printer application before loading "
                                  "now?"),
                   MsgButtons::YesNoCancel, MsgIcon::None, kFirmwareTitle);
        if (answer == platform::vbCancel)
            return Outcome::Stop;
        if (answer == platform::vbNo)
            return Outcome::Continue;
        if (const auto end = Send(kExitApplication))
            return *end;
        m_io.Wait(3500);
        Discard();
        if (StatusMode(mode) && mode != XmlStatusReader::ResultBootCode &&
            MsgBox(kNotInBootMode, MsgButtons::YesNo) != platform::vbYes)
            return Outcome::Stop;
    }
    return Send(kFirmwareFollows).value_or(Outcome::Continue);
}

FirmwarePreparation::Outcome FirmwarePreparation::Bootware()
{
    if (m_io.CurrentInterface() == clsCommuncation::InterfaceSerial && m_io.CommSettings->BaudRate() != kBootBitRate) {
        const int answer =
            MsgBox(QStringLiteral("You are attempting to load a bootware file on a serial port but you do not have "
                                  "115200 baud selected. For most printers, 115200 baud is required to operate in "
                                  "boot mode. Would you like to change the baud rate now?"),
                   MsgButtons::YesNoCancel);
        if (answer == platform::vbCancel)
            return Outcome::Stop;
        if (answer == platform::vbYes) {
            m_io.CommSettings->BaudRate = kBootBitRate;
            m_io.ChangePortName(m_io.CommSettings->TransmitPort());
        }
    }
    if (MsgBox(QStringLiteral("This file is a bootware file. Please put the printer into boot mode by powering off, "
                              "removing paper, closing the print head and powering on with the feed button depressed "
                              "and click OK when you are ready to proceed."),
               MsgButtons::OKCancel) == platform::vbCancel)
        return Outcome::Stop;
    if (const auto end = Send(kBootMode))
        return *end;
    return Send(kFirmwareFollows).value_or(Outcome::Continue);
}

FirmwarePreparation::Outcome FirmwarePreparation::Application(int32_t family, qsizetype imageSize)
{
    if (const auto end = Send(QByteArray(kLeadingZeros, '\0')))
        return *end;
    if (FamilyAsksVersion(family)) {
        m_io.PortCleanup(false, false);
        if (const auto end = Send(kVersionEnquiry))
            return *end;
        m_io.Sleep(kReplyPauseMs);
        m_io.SetTimeouts(kReplyPauseMs, kReplyPauseMs);
        QByteArray version;
        int32_t read = 0;
        m_io.ReadBytes(version, 2, read);
        if (m_io.CancelPrint())
            return Outcome::Continue;
        if (NeedsIncompatibilityQuestion(family, version, imageSize) &&
            platform::MsgBoxStyled(IncompatibilityText(version), kIncompatibilityStyle,
                                   QStringLiteral("Firmware Load Incompatibility")) != platform::vbYes)
            return Outcome::Stop;
    }
    return Send(kFirmwareFollows).value_or(Outcome::Continue);
}

void FirmwarePreparation::Discard()
{
    int32_t quiet = -1;
    m_io.GetAllData(quiet);
}
