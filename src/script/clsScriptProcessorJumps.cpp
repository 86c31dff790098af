#include "script/clsScriptProcessor.h"

#include "comm/clsCommuncation.h"
#include "platform/MessageBox.h"
#include "printer/clsPrinter.h"
#include "script/CommandTable.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"

#include <chrono>

using namespace script;

namespace {

constexpr double kMaxTimerValue = 2147483647.0;
constexpr double kCountsPerSecond = 1e9;

struct PortRequirement {
    QByteArrayView word;
    int32_t interfaceKind; // 0: a bi-directional port of any kind
    const char* sentence;
};

constexpr PortRequirement kPortRequirements[] = {
    {"BIDI", 0,
     "Execution of this script requires that you have a port with bi-directional communication selected. Drivers "
     "are the only port types that do not support bi-directional communication. "},
    {"SERIAL", 1, "Execution of this script requires that you have a serial port selected. "},
    {"PARALLEL", 2, "Execution of this script requires that you have a parallel port selected. "},
    {"NETWORK", 64, "Execution of this script requires that you have a network port selected. "},
    {"DRIVER", 8, "Execution of this script requires that you have a driver port selected. "},
    {"USB", 4, "Execution of this script requires that you have a USB port selected. "},
};

int64_t SteadyCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Counts per unit: microseconds, milliseconds, seconds, minutes, hours.
double TimerFactor(double unit)
{
    constexpr double factors[] = {1000000.0, 1000.0, 1.0, 1.0 / 60.0, 1.0 / 3600.0};
    const auto whole = int32_t(unit);
    return whole == unit && whole >= 0 && whole <= 4 ? factors[whole] : 0.0;
}

} // namespace

int32_t clsScriptProcessor::ExecGoto(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckParmCount(2, 3, record, status))
        return status;
    if (record.ElementCount == 3) {
        if (!CheckParmKind(2, ElementKind::Word, record, status))
            return status;
        // Any other word would send the run to a place nobody meant.
        if (!EqualsFolded(ElementBytes(record.Elements[1]), "SCRIPTPOS"))
            return ErrorAt(*this, record.Elements[1], ErrWrongParameterType);
    }
    const double last = double(m_script.size()) - 1;
    const auto target = int32_t(XCMD_GetDoubleFromMany(record.Elements[record.ElementCount - 1], status, 0, last));
    if (status != 0)
        return status;
    m_readPosition = target;
    return StatusPositionSet;
}

int32_t clsScriptProcessor::ExecLabel(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckParmCount(2, 2, record, status) ||
        !CheckParmKind(2, ElementKind::Variable, record, status))
        return status;
    const QString name = GetVarNameParm(record, 1, status);
    if (status != 0 || !ProvideVariable(record, name, status))
        return status;
    m_variables->SetValue(name, GetByteArrayFromDouble(record.CommandEnd + 1, 0));
    return 0;
}

// Ends the run exactly as the user's cancel does.
int32_t clsScriptProcessor::ExecStop(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status))
        return status;
    return ErrCanceled;
}

int32_t clsScriptProcessor::ExecRequires(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status))
        return status;
    if (record.ElementCount == 4) {
        double required[3] = {};
        for (int32_t n = 0; n < 3 && status == 0; ++n)
            required[n] = XCMD_GetDoubleFromMany(record.Elements[n + 1], status, 0, 10000);
        if (status != 0)
            return status;
        const double own[3] = {QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_REVISION};
        if (!std::lexicographical_compare(std::begin(own), std::end(own), std::begin(required), std::end(required)))
            return 0;
        platform::MsgBox(QStringLiteral("Execution of this script requires that you have Quorvel version %1.%2.%3 or "
                                        "higher. Please contact Norvale Technologies to see if an update is available.")
                             .arg(required[0])
                             .arg(required[1])
                             .arg(required[2]),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return ErrCanceled;
    }
    if (!CheckParmCount(2, 2, record, status))
        return status;
    const QByteArrayView word = ElementBytes(record.Elements[1]);
    for (const PortRequirement& requirement : kPortRequirements) {
        if (!EqualsFolded(word, requirement.word))
            continue;
        const bool met =
            m_connection && (requirement.interfaceKind == 0
                                 ? m_connection->bolIsBiDiAvailable(m_printer && m_printer->HasBiDirectionalParallel())
                                 : m_connection->CurrentInterface() == requirement.interfaceKind);
        if (met)
            return 0;
        platform::MsgBox(QLatin1String(requirement.sentence) +
                             QStringLiteral("Please check your port selection and re-execute the script."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return ErrCanceled;
    }
    return ErrorAt(*this, record.Elements[1], ErrUnrecognizedCommand);
}

int32_t clsScriptProcessor::ExecTimer(ParsedCommand& record)
{
    const QByteArrayView word = record.ElementCount > 1 ? ElementBytes(record.Elements[1]) : QByteArrayView();
    const auto now = [this] { return m_performanceCounter ? m_performanceCounter() : SteadyCounter(); };
    int32_t status = 0;
    if (EqualsFolded(word, "START")) {
        if (CheckParmCount(2, 2, record, status)) {
            m_timerStartCount = now();
            m_timerRunning = true;
        }
        return status;
    }
    if (EqualsFolded(word, "STOP")) {
        if (CheckParmCount(2, 2, record, status)) {
            m_timerStopCount = now();
            m_timerRunning = false;
        }
        return status;
    }
    if (!EqualsFolded(word, "GET"))
        return 0;
    if (!CheckParmCount(2, 3, record, status))
        return status;
    if (m_timerRunning)
        m_timerStopCount = now();
    const double unit = record.ElementCount == 3 ? XCMD_GetDoubleFromMany(record.Elements[2], status, 0, 4) : 1;
    if (status != 0)
        return status;
    const double value = double(m_timerStopCount - m_timerStartCount) / kCountsPerSecond * TimerFactor(unit);
    return XCMD_CompleteCommandFromDouble(std::min(value, kMaxTimerValue), record, status);
}

// Runs every LABEL behind SCAN ahead of time, so that GOTO can jump forward.
int32_t clsScriptProcessor::ExecScan(ParsedCommand& record)
{
    const ParsedCommand scan = record;
    const int32_t resume = m_readPosition;
    const auto end = int32_t(m_script.size());
    int32_t status = 0;
    while (status == 0 && m_readPosition != end) {
        const int32_t opener = FindNextOB(m_script, m_readPosition);
        if (opener < 0)
            break;
        m_readPosition = opener;
        if (IsCompleteCommand(m_script, opener, record, false)) {
            record.Status = LookupOnly;
            status = ProcessCommand(record, m_readPosition);
            if (status == 0 && record.CommandId == CommandIdOf(QStringLiteral("RAW"))) {
                record.Status = SkipRawOutput;
                status = ProcessCommand(record, m_readPosition);
            } else if (status == 0 && record.CommandId == CommandIdOf(QStringLiteral("LABEL"))) {
                record.Status = 0;
                status = ProcessCommand(record, m_readPosition);
            }
        } else {
            status = record.Status;
            SetError(record.ErrorPosition, ParseErrorLength(record));
        }
        if (status != 0 && !IsSpecialStatus(status) && IsNaughtyCommand(m_script, opener, record)) {
            record.Status = LookupOnly;
            status = ProcessCommand(record, m_readPosition);
        }
        IdleAfterCommand();
        if (m_cancel)
            break;
    }
    if (status != 0)
        return status;
    m_readPosition = resume;
    record = scan;
    return 0;
}
