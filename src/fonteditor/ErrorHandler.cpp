#include "ErrorHandler.h"

#include "FontFile.h"
#include "platform/DurableFile.h"
#include "platform/FilePaths.h"
#include "platform/MessageBox.h"
#include "platform/PrivateSocketFolder.h"
#include "platform/SessionEnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>

namespace GlyphoraError {

namespace {

bool trapping = false;
// The run-time error number of a failed allocation.
constexpr int32_t kOutOfMemory = 7;
// Memory taken at the start and given back when a failure that nothing caught
// is recorded: with the address space used up, the record still has room.
constexpr size_t kReserveBytes = size_t(256) << 10;
std::unique_ptr<char[]> reserve;

ErrorPrompt& Prompt()
{
    static ErrorPrompt prompt;
    return prompt;
}

ProgramEnd& End()
{
    static ProgramEnd end = [](int code) { std::exit(code); };
    return end;
}

// Without a window the choice is the safe one: leave the failing operation.
int Ask(const QString& record)
{
    if (Prompt())
        return Prompt()(record);
    std::fputs(qPrintable(record), stderr);
    return AbortOperation;
}

// The log and the recovery copies hold the user's work: their folder is the
// user's alone. Empty when it is, otherwise why not.
QString PrepareFolder(const QString& folder)
{
    if (!QDir().mkpath(QFileInfo(folder).path()))
        return QStringLiteral("the folder %1 could not be made").arg(folder);
    return platform::PreparePrivatePath(folder, folder);
}

// Returns the failure's text, empty when the record was written.
QString AppendToLog(const QString& record)
{
    if (const QString refusal = PrepareLogFolder(); !refusal.isEmpty())
        return refusal;
    const QString failure = platform::AppendPrivately(ErrorLogPath(), record.toUtf8());
    return failure.isEmpty() ? failure : ErrorLogPath() + QStringLiteral(" could not be written: ") + failure;
}

// The font goes where Try to Save and Terminate leaves it; standard error says when it cannot.
void KeepRecoveryFont()
{
    if (const QString failure = SaveRecoveryCopy(RecoveryFontPath()); !failure.isEmpty())
        std::fprintf(stderr, "Glyphora: the recovery copy could not be written: %s.\n", qUtf8Printable(failure));
}

} // namespace

QString SaveRecoveryCopy(const QString& path)
{
    // A folder that is a link or someone else's, or a link in the copy's place, would carry the font out.
    if (const QString refusal = PrepareFolder(QFileInfo(path).path()); !refusal.isEmpty())
        return refusal;
    if (QFileInfo(path).isSymLink())
        return path + QStringLiteral(" is a symbolic link");
    // Written from the font as it is held: a copy of it may be just what memory
    // lacks. Written whole, whatever signals arrive meanwhile, unless the disk
    // stops answering for longer than a keep may take.
    const platform::SessionEnd::KeepingWork keeping;
    platform::DurableFile file(path);
    if (!file.Open(platform::kPrivateFile) || !GyfFile::Write(DeclareModule::Font(), file) || !file.Commit())
        return path + QStringLiteral(": ") + file.Reason();
    return {};
}

QString ErrorRecord(const ErrorReport& report, const QDateTime& when)
{
    const QString eol = QStringLiteral("\r\n");
    QString record = QStringLiteral("Time\\Date: ") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + eol;
    record += QStringLiteral("Error Location: ") + report.location + eol;
    record += QStringLiteral("Class Module: ") + report.source + eol;
    if (report.controlPoint != 0)
        record += QStringLiteral("Control Point: ") + QString::number(report.controlPoint) + eol;
    record += QStringLiteral("Error Number: ") + QString::number(report.number) + eol;
    record += QStringLiteral("Error Description: ") + report.description + eol;
    return record + eol;
}

QString ErrorLogFolder()
{
    return platform::FollowedLink(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                  QStringLiteral("/Norvale/Glyphora"));
}

QString PrepareLogFolder() { return PrepareFolder(ErrorLogFolder()); }

QString ErrorLogPath() { return ErrorLogFolder() + QStringLiteral("/errlog.txt"); }

QString RecoveryFontPath() { return ErrorLogFolder() + QStringLiteral("/recovery.gyf"); }

ErrorPrompt SetErrorPrompt(ErrorPrompt prompt) { return std::exchange(Prompt(), std::move(prompt)); }

ProgramEnd SetProgramEnd(ProgramEnd end) { return std::exchange(End(), std::move(end)); }

Outcome GlobalErrorHandler(const ErrorReport& report)
{
    const QString record = ErrorRecord(report, QDateTime::currentDateTime());
    const QString failure = AppendToLog(record);
    if (!failure.isEmpty()) {
        platform::MsgBox(QStringLiteral("An error occurred in the Global Error Handler. The error was ") + failure +
                             QStringLiteral(". Glyphora will now exit."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        End()(1);
        return Outcome::Leave;
    }
    switch (Ask(record)) {
    case TryToResume:
        return Outcome::Resume;
    case TryToSaveAndTerminate:
        KeepRecoveryFont();
        End()(1);
        return Outcome::Leave;
    default:
        return Outcome::Leave;
    }
}

Outcome Trap(const QString& location, const std::function<void()>& procedure)
{
    if (!trapping) {
        procedure();
        return Outcome::Resume;
    }
    try {
        procedure();
        return Outcome::Resume;
    } catch (const std::exception& failure) {
        return GlobalErrorHandler(
            {location, 0, QString::fromLatin1(typeid(failure).name()), QString::fromLocal8Bit(failure.what()), 0});
    }
}

void EnableErrorTrapping() { trapping = true; }

void TrapUncaughtFailures()
{
    std::set_terminate([] {
        // A failure while the failure is recorded must not come back here.
        static bool ending = false;
        if (std::exchange(ending, true))
            std::abort();
        reserve.reset();
        ErrorReport report{QStringLiteral("General:Main"), 0, QStringLiteral("Glyphora"),
                           QStringLiteral("Internal error"), 0};
        try {
            if (const std::exception_ptr failure = std::current_exception())
                std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            report.number = kOutOfMemory;
            report.description = QStringLiteral("Out of memory");
        } catch (const std::exception& failure) {
            report.source = QString::fromLatin1(typeid(failure).name());
            report.description = QString::fromLocal8Bit(failure.what());
        } catch (...) {
        }
        const QString record = ErrorRecord(report, QDateTime::currentDateTime());
        std::fputs(qPrintable(record), stderr);
        try {
            (void)AppendToLog(record);
            if (DeclareModule::FontMade())
                KeepRecoveryFont();
        } catch (...) {
            std::fputs("Glyphora: the font could not be kept.\n", stderr);
        }
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    });
    // A start that cannot spare even this much has its failure recorded without it.
    reserve.reset(new (std::nothrow) char[kReserveBytes]);
}

QString GetErrorText(int32_t code)
{
    const char* text = strerrordesc_np(code);
    if (!text)
        return QStringLiteral("(Unknown Error %1)").arg(code);
    return QString::fromLocal8Bit(text);
}

void ShowWriteError(const QString& text)
{
    platform::MsgBox(QStringLiteral("There was an error writing to file. The error was: ") + text,
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

} // namespace GlyphoraError
