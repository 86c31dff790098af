#include "QuorvelPrinters.h"

#include "KioskFamilyPrinters.h"
#include "ProfileParts.h"

#include <QStringList>

namespace {

QString KioskCommands()
{
    return CommandListHeader() +
           CommandLine("Initialize Printer", "Printer Control", "Resets the printer to its power-on settings.",
                       "<ESC>@") +
           CommandLine("Cut Paper", "Paper Handling", "Cuts the paper and presents the slip.", "<ESC>i") +
           CommandLine("Feed Lines", "Paper Handling", "Feeds the paper by n lines.", "<ESC>d<n>") +
           CommandLine("Bold On", "Text Style", "Prints the following text in bold.", "<ESC>E<1>") +
           CommandLine("Bold Off", "Text Style", "Ends bold printing.", "<ESC>E<0>") +
           CommandLine("Status Enquiry", "Printer Control", "Asks the printer for its status byte.", "<ENQ>") +
           CommandLine("Insert Comment", "Editor Commands", "Inserts a script comment.", "<* comment>");
}

QString LabelCommands()
{
    return CommandListHeader() + CommandLine("Start Label", "Label Format", "Starts a label format.", "^L<CR><LF>") +
           CommandLine("End Label", "Label Format", "Prints the label format.", "E<CR><LF>") +
           CommandLine("Text Field", "Label Fields", "Places a text field at x, y.", "T x,y,\"text\"<CR><LF>") +
           CommandLine("Print Quantity", "Label Format", "Sets the number of labels printed.", "Q n<CR><LF>") +
           CommandLine("Insert Comment", "Editor Commands", "Inserts a script comment.", "<* comment>");
}

QByteArray SelfTestSlip(const char* model, const char* width)
{
    return QByteArrayLiteral("\x1B@") + "Quorvel " + model + " self test\r\n" + "Paper width: " + width + " mm\r\n" +
           QByteArrayLiteral("\x1B"
                             "d\x03\x1Bi");
}

PrinterDescriptionRecord KioskK80()
{
    PrinterDescriptionRecord r;
    r.FormatVersion = 3;
    r.PrinterName = QStringLiteral("Quorvel K80 Kiosk Printer");
    r.PrinterVersion = 1;
    r.FamilyName = QStringLiteral("Quorvel Kiosk");
    r.Description = QStringLiteral("80 mm kiosk printer with cutter and presenter.");
    r.PrinterGUID = QStringLiteral("3F6C1E2A9B7D4C58A1E0F2B3C4D5E6F7");
    r.WidthOptionsInMM = {QStringLiteral("80"), QStringLiteral("60")};
    r.WidthOptionsCount = 2;
    r.CanUseUSB = true;
    r.CanUseLPT = true;
    r.CanUseCOM = true;
    r.AvailableCOMRates = KioskSerialRates();
    r.CanUseDriver = true;
    r.Commands = KioskCommands();
    r.CanSelfTest = true;
    r.SelfTestSlips = {{QStringLiteral("80"), QStringLiteral("K80 self test, 80 mm"), SelfTestSlip("K80", "80")},
                       {QStringLiteral("60"), QStringLiteral("K80 self test, 60 mm"), SelfTestSlip("K80", "60")}};
    r.SelfTestSlipCount = 2;
    r.DetectCommand = QStringLiteral("<ESC>I");
    r.DetectReply = QStringLiteral("QRV-K80");
    r.CanDetect = true;
    r.USBVendorID = QStringLiteral("F0E7");
    r.USBProductID = QStringLiteral("0080~SN:Quorvel K80");
    return r;
}

PrinterDescriptionRecord ReceiptR58()
{
    PrinterDescriptionRecord r;
    r.FormatVersion = 2;
    r.PrinterName = QStringLiteral("Quorvel R58 Receipt Printer");
    r.PrinterVersion = 1;
    r.FamilyName = QStringLiteral("Quorvel Receipt");
    r.Description = QStringLiteral("58 mm receipt printer for counters and terminals.");
    r.PrinterGUID = QStringLiteral("8A2D5C7E1F3B4A69B0C1D2E3F4A5B6C7");
    r.WidthOptionsInMM = {QStringLiteral("58")};
    r.WidthOptionsCount = 1;
    r.CanUseUSB = true;
    r.CanUseCOM = true;
    r.AvailableCOMRates = KioskSerialRates();
    r.CanUseDriver = true;
    r.Commands = KioskCommands();
    r.CanSelfTest = true;
    r.SelfTestSlips = {{QStringLiteral("58"), QStringLiteral("R58 self test"), SelfTestSlip("R58", "58")}};
    r.SelfTestSlipCount = 1;
    r.USBVendorID = QStringLiteral("F0E7");
    r.USBProductID = QStringLiteral("0058:Quorvel R58");
    return r;
}

PrinterDescriptionRecord LabelL104()
{
    PrinterDescriptionRecord r;
    r.FormatVersion = 1;
    r.PrinterName = QStringLiteral("Quorvel L104 Label Printer");
    r.PrinterVersion = 1;
    r.FamilyName = QStringLiteral("Quorvel Label");
    r.Description = QStringLiteral("104 mm direct thermal label printer.");
    r.PrinterGUID = QStringLiteral("C4E7A1B3D5F94E2687A9B1C3D5E7F901");
    r.CanUseUSB = true;
    r.CanUseLPT = true;
    r.HasBiDirectionalParallel = true;
    r.CanUseDriver = true;
    r.Commands = LabelCommands();
    r.USBVendorID = QStringLiteral("F0E7");
    r.USBProductID = QStringLiteral("0104,!");
    return r;
}

} // namespace

QList<ShippedPrinterDescription> QuorvelPrinterDescriptions()
{
    return QList<ShippedPrinterDescription>{{QStringLiteral("QuorvelK80.qpd"), KioskK80()},
                                            {QStringLiteral("QuorvelL104.qpd"), LabelL104()},
                                            {QStringLiteral("QuorvelR58.qpd"), ReceiptR58()}} +
           KioskFamilyDescriptions();
}
