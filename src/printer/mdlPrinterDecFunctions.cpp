#include "mdlPrinterDecFunctions.h"

#include "EmulatedPrinter.h"
#include "GenericPrinterProfile.h"
#include "PrinterDependentMenus.h"
#include "PrinterDescriptionFile.h"
#include "PrinterEvents.h"
#include "clsPrinter.h"
#include "comm/clsCommuncationSettings.h"
#include "core/GeneralUtilities.h"
#include "core/PickFromList.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "core/clsSettings.h"
#include "core/mdlAccessCheck.h"
#include "core/mdlError.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace mdlPrinterDecFunctions {

namespace {

using platform::MsgBox;
using PrinterPointer = std::shared_ptr<clsPrinter>;

// Feature bit of the old printers that wrote and read through separate ports.
constexpr int32_t kSeparateReadPort = 0x40;
// The family that talks XML and wants hardware handshaking on a serial port.
constexpr int32_t kXmlStatusFamily = 11;
constexpr int32_t kAdvisedConcatenationTimer = 90;

const QString kPrintersFolder = QStringLiteral("Printers/");

clsGlobalObjects& Registry() { return *Globals(); }

PrinterPointer ListedGeneric()
{
    for (const PrinterPointer& printer : std::as_const(Registry().objPrinters))
        if (printer->LoadState() == clsPrinter::GenericProfile)
            return printer;
    return nullptr;
}

PrinterPointer ListedByGUID(const QString& GUID)
{
    if (GUID == GenericPrinterProfile::PrinterGUID)
        return ListedGeneric();
    for (const PrinterPointer& printer : std::as_const(Registry().objPrinters))
        if (printer->PrinterGUID().compare(GUID, Qt::CaseInsensitive) == 0)
            return printer;
    return nullptr;
}

void List(const PrinterPointer& printer, const QString& caption)
{
    clsGlobalObjects& globals = Registry();
    printer->setMenuPositionIndex(int16_t(globals.objPrinters.size()));
    globals.objPrinters.append(printer);
    emit globals.objPrinterEvents->PrinterListed(printer->MenuPositionIndex(), caption);
}

// Ends the scan without a result when two files share an identifier.
enum class ScanResult { Listed, DuplicateIdentifier };

ScanResult ScanPrintersFolder(const QString& folder)
{
    // A folder that cannot be examined (a missing one) is listed: it then holds
    // no description files, which has its own message.
    const int32_t access = mdlAccessCheck::GetFolderAccess(folder, mdlAccessCheck::FILE_GENERIC_READ);
    if (access != mdlAccessCheck::FILE_GENERIC_READ && access != -1) {
        MsgBox(
            QStringLiteral("Quorvel does not have read access to the Printers folder, which is located at '") + folder +
                QStringLiteral("'. Quorvel will execute, however only a generic printer profile will be available."),
            platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("No Read Access to Printers Folder"));
        return ScanResult::Listed;
    }

    QStringList names = mdlGeneral::GetFileList(folder + QStringLiteral("*.qpd"));
    names.removeAll(QString());
    if (names.isEmpty()) {
        MsgBox(QStringLiteral("No printer description files were found in '") + folder +
               QStringLiteral("'. A default profile will be used instead. Reinstalling Quorvel can resolve this "
                              "issue."));
        return ScanResult::Listed;
    }
    // The menu keeps the same order from one start to the next.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    QList<PrinterPointer>& listed = Registry().objPrinters;
    for (const QString& name : std::as_const(names)) {
        auto printer = std::make_shared<clsPrinter>();
        const int32_t result = printer->LoadPrinter(folder + name, clsPrinter::LoadDescriptionOnly);
        if (result != PrinterDescriptionFile::DescriptionLoaded) {
            // A file that went away since the folder was listed needs no message.
            const QString rejection = PrinterDescriptionFile::DescriptionRejectionMessage(result, name);
            if (!rejection.isEmpty())
                MsgBox(rejection);
            continue;
        }
        const auto twin = std::find_if(listed.cbegin(), listed.cend(), [&](const PrinterPointer& other) {
            return other->PrinterGUID() == printer->PrinterGUID();
        });
        if (twin != listed.cend()) {
            MsgBox(QStringLiteral("The printer contained in description:\r\n") + printer->Filename() +
                   QStringLiteral("\r\nhas the same unique identifier as the printer in the file:\r\n") +
                   (*twin)->Filename() +
                   QStringLiteral(".\r\n\r\nEach printer the Quorvel loads must have a unique identifier. Please "
                                  "remove one of the files and re-launch the Quorvel. "));
            return ScanResult::DuplicateIdentifier;
        }
        if (listed.size() >= MaximumPrinters) {
            MsgBox(QStringLiteral("The Quorvel supports a maximum of 128 printers. Printers beyond that will not be "
                                  "loaded."));
            break;
        }
        List(printer, printer->PrinterName().isEmpty() ? QStringLiteral("[Error: Printer Has No Name]")
                                                       : printer->PrinterName());
    }
    return ScanResult::Listed;
}

bool SelectRememberedPrinter()
{
    clsGlobalObjects& globals = Registry();
    clsSettings& settings = *globals.objSettings;
    QString remembered = settings.PrinterType();
    if (remembered.isEmpty()) {
        // A newcomer starts with the printer that needs no hardware: the emulated one.
        remembered = ListedByGUID(EmulatedPrinter::PrinterGUID) ? EmulatedPrinter::PrinterGUID
                                                                : globals.objPrinters.last()->PrinterGUID();
        settings.PrinterType = remembered;
    }
    if (SetCurrentPrinterByGUID(remembered))
        return true;

    const PrinterPointer first = globals.objPrinters.first();
    MsgBox(QStringLiteral("The printer description that was previously selected could not be located. This can "
                          "occur you failed to un-install the application before upgrading the Quorvel.\r\n\r\n"
                          "The printer '") +
               first->PrinterName() + QStringLiteral("' will be selected for you."),
           platform::MsgButtons::OK, platform::MsgIcon::Information);
    if (SetCurrentPrinterByGUID(first->PrinterGUID()))
        return true;
    MsgBox(QStringLiteral("There was an error loading the printer that was just verified. Quorvel will now exit."));
    return false;
}

void SettlePaperWidth(bool firstStart)
{
    clsSettings& settings = *Registry().objSettings;
    const clsPrinter& current = *Registry().objCurrentPrinter;
    if (current.WidthOptionsInMM(0).isEmpty()) {
        settings.PrinterWidth = QString();
        return;
    }
    const QStringList options = current.AllWidthOptionsInMM();
    if (options.contains(settings.PrinterWidth()))
        return;
    // With one width there is nothing to choose.
    if (firstStart || options.size() == 1) {
        settings.PrinterWidth = options.first();
        return;
    }
    mdlGeneral::PickListRequest request;
    request.Items = options;
    request.PreselectedIndex = 0;
    request.Prompt = QStringLiteral("The selected width option was invalid. Select a width option for the ") +
                     current.PrinterName() + QStringLiteral(".");
    request.Caption = QStringLiteral("Select Printer Width");
    request.Suffix = QStringLiteral("mm");
    request.ShowCancel = true;
    const int32_t chosen = mdlGeneral::PickFromList(request);
    // Without an answer the first width stands, so that a valid width is stored.
    settings.PrinterWidth = options.value(chosen, options.first());
}

bool StartupPrinters(bool firstStart)
{
    const QString folder = mdlGeneral::GetSharedDataFolder() + kPrintersFolder;
    if (ScanPrintersFolder(folder) == ScanResult::DuplicateIdentifier)
        return false;
    // Without any usable description the generic profile stands in, whatever the reason.
    if (Registry().objPrinters.isEmpty())
        AddGenericPrinter();
    if (!SelectRememberedPrinter())
        return false;
    SettlePaperWidth(firstStart);
    return true;
}

void AdviseSerialSettings(const clsPrinter& printer)
{
    const std::shared_ptr<clsCommuncationSettings> comm = Registry().objCommSettings;
    if (!comm || printer.LegacyInterfaceEnum() != kXmlStatusFamily ||
        !comm->TransmitPort().startsWith(QLatin1String("COM")))
        return;
    if (comm->Handshaking().contains(QLatin1String("Hardware")) &&
        comm->ConcatenationTimer() >= kAdvisedConcatenationTimer)
        return;
    const int answer =
        MsgBox(QStringLiteral("It is highly recommended that when you are communicating with a PVS12 in serial that "
                              "you select Hardware handshaking and enable the Data Concatenation Timer to 90ms. Do "
                              "you wish to change these Quorvel settings now?"),
               platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Settings Concern"));
    if (answer != platform::vbYes)
        return;
    comm->Handshaking = QStringLiteral("Hardware (Windows)");
    comm->ConcatenationTimer = kAdvisedConcatenationTimer;
    emit Registry().objPrinterEvents->ReopenTransmitPort();
}

// The file is used all the same: only the later commands of a repeated name are left out.
void ReportRepeatedCommands(const clsPrinter& printer)
{
    QStringList names = printer.RepeatedCommands();
    if (names.isEmpty())
        return;
    names.removeDuplicates();
    MsgBox(QStringLiteral("The printer description file ") + printer.Filename() +
               QStringLiteral(" lists these command names more than once: \"") + names.join(QStringLiteral("\", \"")) +
               QStringLiteral("\". Only the first command of each name will be available."),
           platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

bool SelectPrinter(const QString& GUID)
{
    clsGlobalObjects& globals = Registry();
    if (globals.DebugChecked() && globals.objMainWindow) {
        globals.objMainWindow->AddText(QStringLiteral("PRINTERDEC:LOADPRINTER ") + GUID + QStringLiteral("\r\n"),
                                       QString(), 9, true, false, false, 0, 0, false);
    }
    if (GUID == GenericPrinterProfile::PrinterGUID && !ListedGeneric())
        AddGenericPrinter();
    const PrinterPointer listed = ListedByGUID(GUID);
    if (!listed)
        return false;

    // The listed profiles stay as the scan read them, and a running script
    // keeps the profile object it started with: a selection reads the file
    // into a new object. The generic profile has nothing to read.
    PrinterPointer current = listed;
    if (listed->LoadState() != clsPrinter::GenericProfile) {
        current = std::make_shared<clsPrinter>();
        if (current->LoadPrinter(listed->Filename(), clsPrinter::LoadFull) != PrinterDescriptionFile::DescriptionLoaded)
            return false;
        current->setMenuPositionIndex(listed->MenuPositionIndex());
        ReportRepeatedCommands(*current);
    }
    globals.objCurrentPrinter = current;
    globals.objCommands = current->CommandCollection();

    clsSettings& settings = *globals.objSettings;
    if (current->LegacyInterfaceFlags() & kSeparateReadPort) {
        MsgBox(QStringLiteral("The Quorvel no longer supports printers that have separate write and read ports. You "
                              "will only be able to write to the device."));
    }
    settings.PrinterType = current->PrinterGUID();
    emit globals.objPrinterEvents->CurrentPrinterChanged(
        current, BuildPrinterDependentMenus(*current, settings.CategorizeCommands()));
    AdviseSerialSettings(*current);
    return true;
}

} // namespace

bool LoadPrinterDescriptions(bool bolFirstStart)
{
    return mdlError::Trapped(QStringLiteral("Printer:BolStartupPrinters"), false,
                             [bolFirstStart] { return StartupPrinters(bolFirstStart); });
}

bool SetCurrentPrinterByGUID(const QString& GUID)
{
    return mdlError::Trapped(QStringLiteral("Printer:LoadPrinter"), false, [&] { return SelectPrinter(GUID); });
}

QString GetPrinterNameFromGUID(const QString& GUID)
{
    return mdlError::Trapped(QStringLiteral("Printer:NameFromGUID"), QString(), [&] {
        const PrinterPointer printer = ListedByGUID(GUID);
        return printer ? printer->PrinterName() : QString();
    });
}

QString GetPrinterGUIDFromName(const QString& name)
{
    return mdlError::Trapped(QStringLiteral("Printer:FirstGUIDFromName"), QString(), [&] {
        for (const PrinterPointer& printer : std::as_const(Registry().objPrinters))
            if (printer->PrinterName() == name)
                return printer->PrinterGUID();
        return QString();
    });
}

void AddGenericPrinter()
{
    PrinterPointer generic = ListedGeneric();
    if (!generic) {
        generic = std::make_shared<clsPrinter>();
        generic->CreateDefaultPrinter();
        List(generic, generic->PrinterName());
    }
    Registry().objCurrentPrinter = generic;
}

} // namespace mdlPrinterDecFunctions
