#pragma once
// The steps shared by the global error handler and the error object: record,
// recovery copies, error log, the user's choice and, when asked, the end of the
// program.

#include "ErrorReport.h"

#include <QString>

#include <cstdint>
#include <functional>

class clsGlobalObjects;

class ErrorReporter {
public:
    // Shows the error window with the record; 0 "Try to Resume",
    // 1 "Try to Save and Terminate", 2 "Abort Operation".
    using Prompt = std::function<int32_t(const QString& record)>;

    enum PromptChoice : int32_t { ChoiceResume = 0, ChoiceSaveAndTerminate = 1, ChoiceAbort = 2 };

    struct Variant {
        QString portFallback;       // stands in the record when the port cannot be read
        QString handlerName;        // named in the message when the handler itself fails
        bool recoveryNeedsRegistry; // no registry: no recovery folder and no copies
    };

    static const Variant GlobalHandler;
    static const Variant ClassHandler;

    // Installs the error window; without one the record goes to standard error
    // and the caller is resumed.
    static void SetPrompt(Prompt prompt);

    // Runs the whole report; returns 0 or 1 as the error tail expects, or ends the program.
    static int32_t Report(const ErrorReport& report, clsGlobalObjects* globals, const Variant& variant);

    // A failure the program cannot go on after (one nothing caught): the record
    // and the recovery copies are written, the record goes to standard error,
    // and the program ends with status 1.
    [[noreturn]] static void ReportFatal(const ErrorReport& report, clsGlobalObjects* globals);

    // Failures reported since the program started, repeats included.
    static int32_t ReportCount();

    // A failure that nothing caught (a failed allocation in the middle of an
    // event) ends the program as the program's own error: recorded under
    // "General:Main" with recovery copies of the open documents, status 1.
    static void TrapUncaughtFailures();

private:
    // Writes the record to the log and the recovery copies; returns the record.
    static QString Record(const ErrorReport& report, clsGlobalObjects* globals, const Variant& variant);
    static int32_t Choose(const QString& record);
    [[noreturn]] static void SaveAndTerminate(clsGlobalObjects* globals);
    [[noreturn]] static void EndProgram(clsGlobalObjects* globals);
};
