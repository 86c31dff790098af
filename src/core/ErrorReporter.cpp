#include "ErrorReporter.h"

#include "ErrorRecord.h"
#include "SessionRecovery.h"
#include "SettingsFile.h"
#include "clsGlobalObjects.h"
#include "clsMainWindowServices.h"
#include "mdlError.h"
#include "platform/MessageBox.h"
#include "platform/QuestionFilter.h"
#include "platform/SessionEnd.h"

#include <QDateTime>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace {
const QString kPrinterFallback = QStringLiteral("Error occurred getting Globals.objCurrentPrinter.PrinterGUID");

ErrorReporter::Prompt& InstalledPrompt()
{
    static ErrorReporter::Prompt prompt;
    return prompt;
}

int32_t& Reports()
{
    static int32_t count = 0;
    return count;
}

// Without anyone to answer, a fault that keeps coming back (a poll that fails
// on every tick) would bury the first record under thousands of equal ones:
// each kind of fault is recorded once.
bool RecordedBefore(const ErrorReport& report)
{
    static QSet<QString> recorded;
    const QString key = QStringLiteral("%1\n%2\n%3\n%4")
                            .arg(report.WhereItHappened)
                            .arg(report.ErrorNumber)
                            .arg(report.ErrorSource, report.ErrorDescription);
    if (recorded.contains(key))
        return true;
    recorded.insert(key);
    return false;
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
    platform::SayUnasked(record);
    return ChoiceResume;
}

int32_t ErrorReporter::ReportCount() { return Reports(); }

QString ErrorReporter::Record(const ErrorReport& report, clsGlobalObjects* globals, const Variant& variant)
{
    const ErrorRecordSources* sources = globals;
    const QString printer =
        ReadOr(kPrinterFallback, [&] { return sources ? sources->LoadedPrinterGUID() : std::nullopt; });
    const QString port = ReadOr(variant.portFallback, [&] { return sources ? sources->TransmitPort() : std::nullopt; });
    const QString record = ErrorRecord::Build(report, printer, port, QDateTime::currentDateTime());

    // The record first: gathering the documents may fail where memory has run out.
    const QString folder = mdlGeneral::GetConfigurationFolder();
    const QString log = folder + QStringLiteral("errlog.txt");
    // A log that cannot take the record is named on standard error; the record
    // itself still reaches the window or standard error.
    if (const QString failure = ErrorRecord::AppendToLog(log, record); !failure.isEmpty())
        std::fprintf(stderr, "Quorvel: the error could not be added to %s: %s.\n", qUtf8Printable(log),
                     qUtf8Printable(failure));
    const std::optional<QList<RecoveryDocument>> documents = sources ? sources->OpenDocuments() : std::nullopt;
    if (documents || !variant.recoveryNeedsRegistry) {
        // Every copy that could be written stays: each may be all that is left of its document. Written
        // whole, whatever signals arrive meanwhile, unless the disk stops answering for longer than a keep may take.
        const platform::SessionEnd::KeepingWork keeping;
        const QString top = SessionRecovery::RuleTop(folder);
        const ErrorRecord::WrittenCopies written = ErrorRecord::WriteRecoveryCopies(
            top, SessionRecovery::RecoveryFolder(top), documents.value_or(QList<RecoveryDocument>()));
        if (!written.failure.isEmpty())
            std::fprintf(stderr, "Quorvel: %s: %s.\n",
                         written.files.isEmpty() ? "no recovery copy was written"
                                                 : "a recovery copy could not be written",
                         qUtf8Printable(written.failure));
    }
    return record;
}

int32_t ErrorReporter::Report(const ErrorReport& report, clsGlobalObjects* globals, const Variant& variant)
{
    ++Reports();
    try {
        if (!InstalledPrompt() && RecordedBefore(report))
            return mdlError::ResumeCaller;
        switch (Choose(Record(report, globals, variant))) {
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

void ErrorReporter::ReportFatal(const ErrorReport& report, clsGlobalObjects* globals)
{
    ++Reports();
    try {
        const QString record = Record(report, globals, GlobalHandler);
        std::fprintf(stderr, "%s\n", qUtf8Printable(record));
    } catch (...) {
        std::fputs("Quorvel: the error could not be recorded.\n", stderr);
    }
    EndProgram(globals);
}

void ErrorReporter::TrapUncaughtFailures()
{
    std::set_terminate([] {
        // A failure while the failure is recorded must not come back here.
        static bool ending = false;
        if (std::exchange(ending, true))
            std::abort();
        ReportFatal(ErrorReport::FromException(QStringLiteral("General:Main"), std::current_exception()), Globals());
    });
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
