#include "printer/KioskUploadProcedure.h"

#include "comm/clsCommuncation.h"
#include "core/GeneralUtilities.h"
#include "documents/clsSingleStoredFileByt.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "printer/KioskFileUpload.h"
#include "printer/KioskPrinterFunctions.h"
#include "printer/KioskWorkAccount.h"
#include "printer/UploadFileChecks.h"
#include "printer/XmlStatusReader.h"
#include "printer/clsMRXPrinterFileInterface.h"

#include <QFile>

#include <optional>

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

const QByteArray kFontAnnounce("\x1b\x26\x00", 3);
const QByteArray kLogotypeAnnounce("\x1b\x26\x01", 3);
const QByteArray kMRXM3LoadRequest("!C\n\r!H F\n\r");
const QByteArray kMRXM3Ready("MRXM3 F/W load:\r\nWaiting for F/W\r\n");
const QByteArray kVersionEnquiry("\x1b\x05\x07", 3);
const QByteArray kFirmwareStart("\x1b\x00", 2);
const QByteArray kBootwareStart("\x1b\x01", 2);
const QByteArray kLeaveApplication("\x1b\xff\x00", 3);
constexpr int32_t kLeaveWaitMs = 4000;
constexpr int32_t kBootMode = 5;
constexpr int32_t kApplicationMode = 6;

bool FamilyIn(int32_t family, std::initializer_list<int32_t> families)
{
    return std::find(families.begin(), families.end(), family) != families.end();
}

bool ConfirmedAnyway()
{
    return MsgBox(QStringLiteral("The printer did not confirm that it was in boot mode. Would you still like to try "
                                 "to load the firmware file?"),
                  MsgButtons::YesNo) == platform::vbYes;
}

} // namespace

KioskUploadProcedure::KioskUploadProcedure(clsCommuncation& connection, KioskWorkAccount& account,
                                           KioskFileUpload& upload, XmlStatusReader& reader, Printer printer)
    : m_connection(connection),
      m_account(account),
      m_upload(upload),
      m_reader(reader),
      m_printer(std::move(printer))
{
}

void KioskUploadProcedure::BeginUpload(const QString& typeKey, const QString& fileName)
{
    QString name = fileName;
    std::unique_ptr<QFile> file;
    if (m_upload.UploadFileWithProgressUpdate(name, file, true, true) != KioskFileUpload::FileChecked) {
        m_upload.Abandon(file);
        return;
    }
    const QString type = KioskPrinterFunctions::BaseType(typeKey);
    const int32_t family = m_printer.family();
    Prepared prepared = Prepared::Go;
    if (type == QStringLiteral("firmware")) {
        prepared = PrepareFirmware(*file);
    } else if (type == QStringLiteral("fonts") || type == QStringLiteral("logotype")) {
        const bool fonts = type == QStringLiteral("fonts");
        if (fonts ? FamilyIn(family, {2, 3, 4, 5, 7, 8, 9}) : FamilyIn(family, {4, 5, 7, 8, 9})) {
            Send(fonts ? kFontAnnounce : kLogotypeAnnounce);
        } else {
            MsgBox(QStringLiteral("The ") + m_printer.name() +
                       (fonts ? QStringLiteral(" does not support font uploading.")
                              : QStringLiteral(" does not support logotype uploading.")),
                   MsgButtons::OK, MsgIcon::Critical);
            prepared = Prepared::End;
        }
    }
    if (prepared == Prepared::Go && !m_connection.CancelPrint()) {
        (void)m_upload.UploadFileWithProgressUpdate(name, file, false, true);
    } else {
        m_connection.ResetCancelPrint();
        m_upload.Abandon(file);
    }
    if (prepared != Prepared::EndAtOnce)
        m_account.ClearCount();
}

KioskUploadProcedure::Prepared KioskUploadProcedure::PrepareFirmware(QFile& file)
{
    const int32_t family = m_printer.family();
    Prepared prepared = Prepared::Go;
    if (family == KioskFileUpload::kMRXM3Family) {
        prepared = PrepareMRXM3();
    } else {
        const QByteArray bytes = file.readAll();
        file.seek(0);
        const bool bootware =
            mdlGeneral::strGetTagData(platform::FromCp1252(bytes), 0).value_or(QString()) == QStringLiteral("BOOT");
        prepared = UploadFileChecks::CRC32FrameMatches(bytes) ? PreparePVS(bootware)
                                                              : PrepareOrdinary(bytes, bootware, family);
    }
    if (prepared == Prepared::Go && m_connection.CancelPrint())
        return Prepared::End;
    return prepared;
}

KioskUploadProcedure::Prepared KioskUploadProcedure::PrepareMRXM3()
{
    Send(kMRXM3LoadRequest);
    m_connection.Sleep(400);
    int32_t timeLimit = -1;
    if (m_connection.GetAllDataByt(timeLimit) != kMRXM3Ready) {
        MsgBox(QStringLiteral("The printer did not specify that it was ready to receive firmware. Load process "
                              "aborted."));
        m_connection.RequestCancelPrint();
    }
    return Prepared::Go;
}

KioskUploadProcedure::Prepared KioskUploadProcedure::PrepareOrdinary(const QByteArray& bytes, bool bootware,
                                                                     int32_t family)
{
    if (bootware) {
        if (m_connection.TransmitPortIsSerial() && m_connection.CommSettings->BaudRate() != 115200) {
            const int answer = MsgBox(
                QStringLiteral("You are attempting to load a bootware file on a serial port but you do not have 115200 "
                               "baud selected. For most printers, 115200 baud is required to operate in boot mode. "
                               "Would you like to change the baud rate now?"),
                MsgButtons::YesNoCancel);
            if (answer == platform::vbCancel)
                return Prepared::End;
            if (answer == platform::vbYes) {
                m_connection.CommSettings->BaudRate = 115200;
                m_connection.ChangePortName(m_connection.CommSettings->TransmitPort());
            }
        }
        if (MsgBox(QStringLiteral("This file is a bootware file. Please put the printer into boot mode by powering "
                                  "off, removing paper, closing the print head and powering on with the feed button "
                                  "depressed and click OK when you are ready to proceed."),
                   MsgButtons::OKCancel) != platform::vbOK)
            return Prepared::End;
        Send(kBootwareStart);
        return Prepared::Go;
    }
    if (MsgBox(QStringLiteral("Please turn the printer off, then back on, then click OK to proceed with the firmware "
                              "upload."),
               MsgButtons::OKCancel, MsgIcon::Information) != platform::vbOK)
        return Prepared::EndAtOnce;
    if (FamilyIn(family, {2, 3, 5, 9})) {
        // Yes, No and Cancel with No as default, under the critical icon.
        constexpr uint32_t kQuestionStyle = 3 | 16 | 256;
        const std::optional<QString> warning = VersionWarning(family, bytes.size());
        if (warning && platform::MsgBoxStyled(*warning, kQuestionStyle,
                                              QStringLiteral("Firmware Load Incompatibility")) != platform::vbYes)
            m_connection.RequestCancelPrint();
    }
    if (!m_connection.CancelPrint())
        Send(kFirmwareStart);
    return Prepared::Go;
}

std::optional<QString> KioskUploadProcedure::VersionWarning(int32_t family, qint64 fileLength)
{
    Send(kVersionEnquiry);
    m_connection.Sleep(250);
    QByteArray reply;
    int32_t got = 0;
    (void)m_connection.ReadBytes(reply, 2, got);
    const qint64 limit = FamilyIn(family, {2, 3}) ? 65981 : 121198;
    if (got != 2 || fileLength <= limit)
        return std::nullopt;
    const int32_t major = uint8_t(reply[0]);
    const int32_t minor = uint8_t(reply[1]);
    // Versions up to 3.28 have the trouble; the whole number is compared, so 2.50 is warned too.
    if (major * 100 + minor > 328)
        return std::nullopt;
    return QStringLiteral("Your printer currently has firmware version %1%2 installed. This firmware version has "
                          "problems loading the firmware you have selected to load. If you continue and try to load "
                          "this file, the printer may become unusable and will require bootloading. ")
               .arg(major)
               .arg(minor, 2, 10, QLatin1Char('0')) +
           QStringLiteral("\r\n\r\nYou will first need to update this unit to firmware 330 or higher to load the "
                          "firmware you selected. This file is available from the firmware list in Quorvel.\r\n\r\n"
                          "Do you want to upload this file anyway and risk a printer malfunction?");
}

std::optional<int32_t> KioskUploadProcedure::PrinterMode()
{
    m_reader.objCommObject = &m_connection;
    if (m_reader.GetXMLData(XmlStatusReader::RequestStatus, 0, 0, false) != XmlStatusReader::ResultDone)
        return std::nullopt;
    return m_reader.GetApplMode();
}

void KioskUploadProcedure::LeaveApplication()
{
    Send(kLeaveApplication);
    m_connection.Wait(kLeaveWaitMs);
}

void KioskUploadProcedure::Send(const QByteArray& bytes)
{
    (void)m_connection.WriteDataByt(bytes, int32_t(bytes.size()), false, false);
}

void KioskUploadProcedure::Download(clsMRXPrinterFileInterface& files, clsSingleStoredFileByt& file,
                                    clsSettings& settings)
{
    if (file.HasData()) {
        if (const QString path = KioskPrinterFunctions::SelectSaveFile(settings); !path.isEmpty())
            (void)KioskPrinterFunctions::DoSaveFile(file, path);
    } else {
        switch (files.GetFile(file)) {
        case clsMRXPrinterFileInterface::FileRead:
            if (const QString path = KioskPrinterFunctions::SelectSaveFile(settings); !path.isEmpty() && file.HasData())
                (void)KioskPrinterFunctions::DoSaveFile(file, path);
            break;
        case clsMRXPrinterFileInterface::ChecksumFailed:
            MsgBox(QStringLiteral("The checksum failed on the downloaded file. Download aborted."));
            file.ClearData();
            break;
        default:
            // A read the user cancelled needs no word; a failed one does.
            if (!m_connection.CancelPrint())
                MsgBox(QStringLiteral("The file could not be read from the printer. Download aborted."));
            file.ClearData();
            break;
        }
        m_connection.ResetCancelPrint();
    }
    m_account.ClearCount();
}

KioskUploadProcedure::Prepared KioskUploadProcedure::PreparePVS(bool bootware)
{
    const std::optional<int32_t> mode = PrinterMode();
    const QByteArray start = bootware ? kBootwareStart : kFirmwareStart;
    if (!mode) {
        LeaveApplication();
    } else if (*mode == kApplicationMode) {
        const QString kind = bootware ? QStringLiteral("bootware") : QStringLiteral("firmware");
        const int answer = MsgBox(
            QStringLiteral("This is a PVS-Series %1 file. In order to load it, the printer must exit its current "
                           "application. ")
                    .arg(kind) +
                (bootware ? QStringLiteral("After loading this file, you will also have to reload your "
                                           "firmware file. ")
                          : QString()) +
                QStringLiteral("Do you want to exit the printer application before loading now?"),
            MsgButtons::YesNoCancel, MsgIcon::None,
            bootware ? QStringLiteral("Load PVS-Series Bootware File")
                     : QStringLiteral("Load PVS-Series Firmware File"));
        if (answer == platform::vbCancel)
            return Prepared::End;
        if (answer == platform::vbNo && !bootware)
            return Prepared::Go;
        if (answer == platform::vbYes) {
            LeaveApplication();
            const std::optional<int32_t> again = PrinterMode();
            if (again && *again != kBootMode) {
                if (!ConfirmedAnyway())
                    return Prepared::End;
                if (bootware)
                    LeaveApplication();
            }
        }
    } else if (bootware &&
               MsgBox(QStringLiteral("You are about to load a PVS-Series bootware file. After loading this file, you "
                                     "will also have to reload a firmware file or the printer will not be able to "
                                     "operate. Select OK to proceed, or cancel to Abort."),
                      MsgButtons::OKCancel, MsgIcon::Information,
                      QStringLiteral("Load PVS-Series Bootware File")) != platform::vbOK) {
        return Prepared::End;
    }
    Send(start);
    return Prepared::Go;
}
