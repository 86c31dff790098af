#include "KioskFamilyPrinters.h"

#include "ProfileParts.h"

#include "emulator/EmuParameterTable.h"
#include "printer/EmulatedPrinter.h"
#include "printer/GenericPrinterProfile.h"

namespace {

// Feature bits of a profile: upload kinds and the Tools items they show.
enum Feature : int32_t {
    UploadFirmware = 0x1,
    UploadFont = 0x2,
    UploadLogotype = 0x4,
    PollStatus = 0x8,
    FixedParameterTable = 0x10,
    StatusEnquiry = 0x20,
    SpiFirmware = 0x80,
    BootLoading = 0x100,
    Calibration = 0x200,
    VkqSettings = 0x800,
};

constexpr int32_t kKioskUploads = UploadFirmware | UploadFont | UploadLogotype;
constexpr int32_t kMaintenance = BootLoading | Calibration;

// Escape commands of the kiosk command language, each as the emulated printer
// carries it out.
QString KioskCommands()
{
    const char* control = "Printer Control";
    const char* paper = "Paper Handling";
    const char* style = "Text Style";
    return CommandListHeader() +
           CommandLine("Initialize Printer", control,
                       "Restarts the printer as at power-on: parameters from flash, text and page cleared. What "
                       "follows in the same transmission is dropped, so send it on its own.",
                       "<ESC>?") +
           CommandLine("Clear Text Buffer", control,
                       "Drops the text not printed yet and returns to normal text: no bold, italics, underline, "
                       "reverse, size or alignment.",
                       "<CAN>") +
           CommandLine("Status Enquiry", control,
                       "Asks for the printer status: ACK (6) when ready, else NAK (21) and the error code.",
                       "<ESC><ENQ><1>") +
           CommandLine("Extended Status Enquiry", control, "Asks for every error condition of the printer.",
                       "<ESC><ENQ>E") +
           CommandLine("Firmware Version Enquiry", control, "Asks for the firmware version as two bytes.",
                       "<ESC><ENQ><7>") +
           CommandLine("Device ID Enquiry", control, "Asks for the printer's maker, model and class.",
                       "<ESC><ENQ><99>") +
           CommandLine("Print Self Test Page", control, "Prints the self test page with the printer's settings.",
                       "<ESC>P<0>") +
           CommandLine("Print Font Test Page", control, "Prints every loaded font.", "<ESC>P<1>") +
           CommandLine("Line Feed", paper, "Prints the text received since the last line feed as one line.", "<LF>") +
           CommandLine("Cut Paper", paper,
                       "Cuts and ejects the paper: the page is complete and comes out as a printout.", "<RS>") +
           CommandLine("Partial Cut", paper, "Cuts the paper partly; the page goes on.", "<US>") +
           CommandLine("Feed Lines", paper, "Feeds the paper by 3 text lines; change the number as needed.",
                       "<ESC>d<3>") +
           CommandLine("Advance Paper", paper, "Advances the paper by 24 dot lines (8 dot lines are 1 mm).",
                       "<ESC>J<24>") +
           CommandLine("Bold On", style, "Prints the following text in bold.", "<ESC>B<1>") +
           CommandLine("Bold Off", style, "Ends bold printing.", "<ESC>B<0>") +
           CommandLine("Italics On", style, "Prints the following text in italics.", "<ESC>i<1>") +
           CommandLine("Italics Off", style, "Ends italic printing.", "<ESC>i<0>") +
           CommandLine("Underline On", style, "Underlines the following text with a one dot line.", "<ESC>u<1>") +
           CommandLine("Underline Off", style, "Ends underlining.", "<ESC>u<0>") +
           CommandLine("Reverse On", style, "Prints the following text white on black.", "<ESC>T<1>") +
           CommandLine("Reverse Off", style, "Ends reverse printing.", "<ESC>T<0>") +
           CommandLine("Double Height", style, "Prints the following text twice as high.", "<ESC>h<1>") +
           CommandLine("Double Width", style, "Prints the following text twice as wide.", "<ESC>w<1>") +
           CommandLine("Normal Size", style, "Returns to normal text height and width.", "<ESC>h<0><ESC>w<0>") +
           CommandLine("Align Left", style, "Aligns the following lines left.", "<ESC>N<0>") +
           CommandLine("Align Center", style, "Centers the following lines.", "<ESC>N<1>") +
           CommandLine("Align Right", style, "Aligns the following lines right.", "<ESC>N<2>") +
           GenericPrinterProfile::Commands();
}

// The text commands of the kiosk printers that take "!" command lines.
QString TextCommands()
{
    const char* control = "Printer Control";
    return CommandListHeader() +
           CommandLine("Open Command Mode", control, "Starts a command line; every command follows it.", "!C<CR><LF>") +
           CommandLine("Status Request", control, "Asks for the printer status.", "!C<CR><LF>!S<CR><LF>") +
           CommandLine("Firmware Version Enquiry", control, "Asks for the firmware version.", "!C<CR><LF>!U<CR><LF>") +
           CommandLine("Store Parameters", control, "Stores the parameters to flash.", "!C<CR><LF>!H S<CR><LF>") +
           GenericPrinterProfile::Commands();
}

// The self test command of the kiosk printers.
QByteArray SelfTestBytes() { return QByteArray("\x1bP\x00", 3); }

struct FamilyModel {
    const char* FileName;
    const char* Name;
    const char* Family;
    const char* Description;
    const char* GUID;
    int32_t FamilyCode;
    int32_t Features;
    // Commands in the kiosk command language, else in "!" command lines.
    bool EscapeCommands;
    // Parameter Settings: none, the profile's table, or a window of its own
    // (the fixed table or the settings interface).
    enum class Parameters : uint8_t { None, Profile, OwnWindow } ParameterSettings;
    bool SelfTest;
};

PrinterDescriptionRecord Describe(const FamilyModel& model)
{
    PrinterDescriptionRecord r;
    r.FormatVersion = 3;
    r.PrinterName = QString::fromUtf8(model.Name);
    r.PrinterVersion = 1;
    r.FamilyName = QString::fromUtf8(model.Family);
    r.Description = QString::fromUtf8(model.Description);
    r.PrinterGUID = QString::fromLatin1(model.GUID);
    r.WidthOptionsInMM = {QStringLiteral("80"), QStringLiteral("60")};
    r.WidthOptionsCount = 2;
    r.CanUseUSB = true;
    r.CanUseLPT = true;
    r.HasBiDirectionalParallel = true;
    r.CanUseCOM = true;
    r.AvailableCOMRates = KioskSerialRates();
    r.CanUseDriver = true;
    r.Commands = model.EscapeCommands ? KioskCommands() : TextCommands();
    r.LegacyInterfaceEnum = model.FamilyCode;
    r.LegacyInterfaceFlags = model.Features;
    r.CanSetParameters = model.ParameterSettings != FamilyModel::Parameters::None;
    if (model.ParameterSettings == FamilyModel::Parameters::Profile)
        r.ParameterSet = KioskParameterProfile(QString::number(model.FamilyCode), r.PrinterName);
    if (model.SelfTest) {
        r.CanSelfTest = true;
        r.SelfTestSlips = {{QStringLiteral("80"), QStringLiteral("Self test, 80 mm"), SelfTestBytes()},
                           {QStringLiteral("60"), QStringLiteral("Self test, 60 mm"), SelfTestBytes()}};
        r.SelfTestSlipCount = 2;
    }
    return r;
}

const FamilyModel kFamilies[] = {
    {"NorvaleMRX3410.qpd", "Norvale MRX 3410 Kiosk Printer", "Norvale MRX 34X0", "Kiosk printer of the MRX 34X0 group.",
     "1A6E2F9C3B7D4E51A0B2C4D6E8F01357", 2, kKioskUploads | PollStatus | StatusEnquiry | kMaintenance, true,
     FamilyModel::Parameters::Profile, true},
    {"NorvaleMRX6800.qpd", "Norvale MRX 6800 Kiosk Printer", "Norvale MRX 6800",
     "Kiosk printer with the fixed parameter table.", "2B7F3A0D4C8E5F62B1C3D5E7F9021468", 4,
     kKioskUploads | PollStatus | FixedParameterTable | StatusEnquiry | kMaintenance, true,
     FamilyModel::Parameters::OwnWindow, true},
    {"NorvaleMRX8100.qpd", "Norvale MRX 8100 Kiosk Printer", "Norvale MRX 8100", "Kiosk printer of the MRX 8100.",
     "3C8A4B1E5D9F6073C2D4E6F80A132579", 5, kKioskUploads | PollStatus | StatusEnquiry | kMaintenance, true,
     FamilyModel::Parameters::Profile, true},
    {"NorvaleMRXM2.qpd", "Norvale MRXM2 Kiosk Printer", "Norvale MRXM2",
     "Kiosk printer that takes \"!\" command lines.", "4D9B5C2F6E0A7184D3E5F7091B24368A", 6,
     UploadFirmware | PollStatus | StatusEnquiry, false, FamilyModel::Parameters::None, false},
    {"NorvaleMRX9300.qpd", "Norvale MRX 9300 Kiosk Printer", "Norvale MRX 9300", "Kiosk printer with SPI firmware.",
     "5E0C6D3A7F1B8295E4F6081A2C3547B9", 7, kKioskUploads | PollStatus | StatusEnquiry | SpiFirmware | kMaintenance,
     true, FamilyModel::Parameters::Profile, true},
    {"NorvaleMRXM3.qpd", "Norvale MRXM3 Kiosk Printer", "Norvale MRXM3",
     "Kiosk printer that takes \"!\" command lines and watches its firmware load.", "6F1D7E4B802C93A6F507192B3D4658CA",
     10, UploadFirmware | StatusEnquiry | kMaintenance, false, FamilyModel::Parameters::None, false},
    {"NorvalePVS12.qpd", "Norvale PVS12 Kiosk Printer", "Norvale PVS12",
     "Kiosk printer that reports its status and configuration as XML.", "7A2E8F5C913DA4B7061829304E5769DB", 11,
     UploadFirmware | StatusEnquiry | VkqSettings | kMaintenance, true, FamilyModel::Parameters::OwnWindow, false},
};

// The model the emulator emulates: every command of its list is one the
// emulator carries out, and it answers its detection enquiry.
PrinterDescriptionRecord EmulatedMRX4730()
{
    const FamilyModel model{"",
                            "Norvale MRX 4730 Kiosk Printer (Emulated)",
                            "Norvale MRX 4700",
                            "The kiosk printer the built-in emulator emulates: choose the transmit port \"Emulation "
                            "Mode\" to print on it.",
                            "",
                            9,
                            kKioskUploads | StatusEnquiry,
                            true,
                            FamilyModel::Parameters::Profile,
                            true};
    PrinterDescriptionRecord r = Describe(model);
    r.PrinterGUID = EmulatedPrinter::PrinterGUID;
    r.DetectCommand = QStringLiteral("<ESC><ENQ><99>");
    r.DetectReply = QStringLiteral("MODEL:MRX 4730;");
    r.DetectMode = 1;
    r.CanDetect = true;
    return r;
}

} // namespace

QString KioskParameterProfile(const QString& printerNumber, const QString& name)
{
    // The dump enquiry answers N1 to N60.
    constexpr int kDumpedParameters = 60;
    QString text = QStringLiteral("[PRINTER NUMBER]\r\n") + printerNumber + QStringLiteral("\r\n[NAME]\r\n") + name +
                   QStringLiteral("\r\n[PARAMETERS START]\r\n");
    for (int n = 1; n <= kDumpedParameters; ++n) {
        const QString parameterName = EmuParameterTable::Name(n);
        if (parameterName.isEmpty())
            continue;
        text += QStringLiteral("PARAMETER: %1\r\nNAME: %2\r\nDESCRIPTION: N%1, factory default %3.\r\n"
                               "DEFAULT: VALUE\r\n[VALUE]\r\nVALID: 0-255\r\n[VALUE END]\r\n")
                    .arg(n)
                    .arg(parameterName)
                    .arg(EmuParameterTable::DefaultValue(n));
    }
    return text + QStringLiteral("[PARAMETERS END]\r\n[END]\r\n");
}

QList<ShippedPrinterDescription> KioskFamilyDescriptions()
{
    QList<ShippedPrinterDescription> descriptions{{EmulatedPrinter::FileName, EmulatedMRX4730()}};
    for (const FamilyModel& model : kFamilies)
        descriptions.append({QString::fromLatin1(model.FileName), Describe(model)});
    return descriptions;
}
