#include "ErrorReporter.h"

#include "ErrorRecord.h"
#include "SettingsFile.h"
#include "clsGlobalObjects.h"
#include "clsMainWindowServices.h"
#include "mdlError.h"
#include "platform/MessageBox.h"

#include <QDateTime>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {
const QString kPrinterFallback = QStringLiteral("Error occurred getting Globals.objCurrentPrinter.PrinterGUID");

ErrorReporter::Prompt& InstalledPrompt()
{
    static ErrorReporter::Prompt prompt;
    return prompt;
}

// Reads one value for the record; a missing value or any failure leaves the fallback in place.
QString ReadOr(const QString& fallback, const std::function<std::optional<QString>()>& read)
{
    try {
        return read().value_or(fallback);
    } catch (...) {
        return fallback;
    }
}
} // namespace

const ErrorReporter::Variant ErrorReporter::GlobalHandler{
    QStringLiteral("Error occurred getting Globals.CommSettings.TransmitPort"), QStringLiteral("Global Error Handler"),
    false};
const ErrorReporter::Variant ErrorReporter::ClassHandler{
    QStringLiteral("Error occurred getting Globals.objCommSettings.TransmitPort"),
    QStringLiteral("Global Class Error Handler"), true};

void ErrorReporter::SetPrompt(Prompt prompt) { InstalledPrompt() = std::move(prompt); }

int32_t ErrorReporter::Choose(const QString& record)
{
    if (InstalledPrompt())
        return InstalledPrompt()(record);
    std::fprintf(stderr, "%s\n", qUtf8Printable(record));
    return ChoiceResume;
}

int32_t ErrorReporter::Report(const ErrorReport& report, clsGlobalObjects* globals, const Variant& variant)
{
    try {
        const ErrorRecordSources* sources = globals;
        const QString printer =
            ReadOr(kPrinterFallback, [&] { return sources ? sources->LoadedPrinterGUID() : std::nullopt; });
        const QString port =
            ReadOr(variant.portFallback, [&] { return sources ? sources->TransmitPort() : std::nullopt; });
        const QString record = ErrorRecord::Build(report, printer, port, QDateTime::currentDateTime());

        const QString folder = mdlGeneral::GetConfigurationFolder();
        const std::optional<QList<RecoveryDocument>> documents = sources ? sources->OpenDocuments() : std::nullopt;
        if (documents || !variant.recoveryNeedsRegistry)
            ErrorRecord::WriteRecoveryCopies(folder + QStringLiteral("Recovery"),
                                             documents.value_or(QList<RecoveryDocument>()));
        ErrorRecord::AppendToLog(folder + QStringLiteral("errlog.txt"), record);

        switch (Choose(record)) {
        case ChoiceResume:
            return mdlError::ResumeCaller;
        case ChoiceAbort:
            return mdlError::AbortOperation;
        case ChoiceSaveAndTerminate:
            SaveAndTerminate(globals);
        default:
            EndProgram(globals);
        }
    } catch (...) {
        const ErrorReport failure = ErrorReport::FromException(QString(), std::current_exception());
        platform::MsgBox(QStringLiteral("An error occurred in the %1. The error was %2(%3) at line number 0. "
                                        "Quorvel will now exit.")
                             .arg(variant.handlerName, failure.ErrorDescription)
                             .arg(failure.ErrorNumber),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        EndProgram(globals);
    }
}

void ErrorReporter::SaveAndTerminate(clsGlobalObjects* globals)
{
    clsMainWindowServices* mainWindow = globals ? globals->objMainWindow : nullptr;
    if (!globals) {
        platform::MsgBox(QStringLiteral("The global object item of the error class was never set, so no documents "
                                        "could be saved. The script data has been lost, or there was no script data "
                                        "in memory yet."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
    } else if (mainWindow) {
        while (!mainWindow->SaveForTerminate() &&
               platform::MsgBox(QStringLiteral("You selected to cancel, all unsaved changes will be lost because "
                                               "the application must terminate. Is this okay?"),
                                platform::MsgButtons::YesNo, platform::MsgIcon::Critical) == platform::vbNo) {
        }
    }
    EndProgram(globals);
}

void ErrorReporter::EndProgram(clsGlobalObjects* globals)
{
    if (globals && globals->objMainWindow) {
        try {
            globals->objMainWindow->EmergencyExit();
        } catch (...) {
        }
    }
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}
