#include "script/clsScriptProcessor.h"

#include "accessory/clsPragmaData.h"

#include "comm/clsCommuncation.h"
#include "core/RaisedError.h"
#include "core/mdlError.h"
#include "editor/EditScriptForm.h"
#include "graphics/clsToolSlip.h"
#include "platform/CodePage1252.h"
#include "platform/DurableFile.h"
#include "printer/XmlStatusReader.h"
#include "script/CommandTable.h"
#include "script/ScriptErrors.h"
#include "script/commands/HostResources.h"
#include "script/commands/ScriptMenu.h"
#include "script/commands/SettingsCapture.h"
#include "script/commands/clsFormatter.h"
#include "sound/ScriptSound.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <utility>

#include <time.h>

using namespace script;

namespace {

constexpr int32_t kDefaultBufferSize = 131072;
constexpr int32_t kFileBufferSize = 0x100000;
constexpr int32_t kMinimumBufferSize = 4;

struct Opener {
    char byte;
    ElementKind kind;
};
constexpr Opener kOpeners[] = {
    {'"', ElementKind::QuotedText},
    {'@', ElementKind::Variable},
    {'(', ElementKind::NestedCommand},
    {'[', ElementKind::BracketItem},
};

// The number the loop box begins with, as the editor has always read it: 0
// when the text does not begin with one.
int32_t LeadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = std::nearbyint(match.captured(0).trimmed().toDouble());
    return int32_t(std::clamp<double>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

QString clsScriptProcessor::Label(const char* procedure)
{
    return QStringLiteral("clsScriptProcessor:") + QLatin1String(procedure);
}

clsScriptProcessor::clsScriptProcessor(QObject* parent) : QObject(parent), m_menu(std::make_unique<ScriptMenu>())
{
    setBufferSize(kDefaultBufferSize);
}

clsScriptProcessor::~clsScriptProcessor() = default;

void clsScriptProcessor::setGraphicsConverter(std::unique_ptr<clsConvertGraphics> converter)
{
    m_graphicsConverter = std::move(converter);
}

clsCommuncation* clsScriptProcessor::CommuncationsObject() const { return m_connection; }

void clsScriptProcessor::setCommuncationsObject(clsCommuncation* connection) { m_connection = connection; }

void clsScriptProcessor::setBufferSize(int32_t size)
{
    if (m_running)
        throw RaisedError(int32_t(0x80040010), QStringLiteral("clsScriptProcessor::BufferSize"),
                          QStringLiteral("Cannot change buffer size while script is running."));
    m_bufferSize = std::clamp(size, kMinimumBufferSize, MaxBlockLength);
    m_buffer.resize(m_bufferSize);
    m_pending = 0;
}

void clsScriptProcessor::setOutputOption(int32_t mode)
{
    const QString source = QStringLiteral("clsScriptProcessor::OutputOption");
    if (m_running)
        throw RaisedError(int32_t(0x80040011), source,
                          QStringLiteral("Cannot change output mode while script is running."));
    if (mode < OutputPort || mode > OutputFile)
        throw RaisedError(RuntimeError::InvalidProcedureCall, source,
                          QStringLiteral("Invalid procedure call or argument"));
    m_outputOption = mode;
}

void clsScriptProcessor::DoIdle() { emit IdleCheck(m_cancel); }

namespace {

// The host keeps its window answering and its cancel within this time.
constexpr std::chrono::milliseconds kIdleSlice(10);
constexpr int32_t kCommandsPerIdleLook = 16;

// The monotonic clock at the system's tick, a few milliseconds, well inside the
// slice: the precise clock takes tens of nanoseconds to read on a virtual
// machine, about as long as a short command takes.
std::chrono::steady_clock::time_point CoarseNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

} // namespace

void clsScriptProcessor::IdleLook()
{
    m_commandsToIdleLook = kCommandsPerIdleLook;
    const auto now = CoarseNow();
    if (now - m_lastIdleCheck < kIdleSlice)
        return;
    m_lastIdleCheck = now;
    DoIdle();
}

int32_t clsScriptProcessor::FormIn(EditScriptForm& Form, clsPrinter* Printer, int32_t RunKind, bool UseSelection)
{
    if (m_running)
        return ErrNotReady;
    m_currentForm = &Form;
    // The owner hears of each changed pragma key once, when the refresh is over.
    clsPragmaData* pragma = RunKind == RunPragmaRefresh ? Form.PragmaObject() : nullptr;
    if (pragma)
        pragma->SetSignalChanges(false);
    m_runPragma = pragma;
    const int32_t status = mdlError::Trapped(Label("FormIn"), int32_t(ErrInternal), [&] {
        const int32_t loops = Form.chkLoop() ? LeadingNumber(Form.txtLoop()) : 1;
        const bool selection = UseSelection && !Form.SelText().isEmpty();
        const int32_t status = selection ? ElementsIn(Form.SelText(), Printer, RunKind, loops, -1)
                                         : ElementsInBytes(Form.ScriptBytes(), Printer, RunKind, loops, -1);
        // The mark refers to the whole text, not to the selection that ran.
        if (selection && status != 0)
            m_lastErrorLocation += Form.SelStart();
        return status;
    });
    m_runPragma = nullptr;
    if (pragma)
        pragma->SetSignalChanges(true);
    m_currentForm = nullptr;
    return status;
}

int32_t clsScriptProcessor::GetCIDfromCMDString(const QString& name)
{
    return mdlError::Trapped(Label("GetCIDfromCMDString"), 0, [&] {
        if (m_running)
            throw RaisedError(int32_t(0x80040013), QStringLiteral("clsScriptProcessor::GetCIDfromCMDString"),
                              QStringLiteral("Cannot get CID while script is running."));
        m_script = platform::ToCp1252(name);
        const auto length = int32_t(m_script.size());
        ParsedCommand record;
        record.ElementCount = 1;
        record.Status = LookupOnly;
        record.CommandEnd = length;
        // The value forms by their opener; any number will do for the others.
        ElementKind kind = CommandIdOf(name) == CidNumber ? ElementKind::DecimalConstant : ElementKind::Word;
        if (length > 0) {
            const auto* opener = std::ranges::find(kOpeners, m_script.front(), &Opener::byte);
            if (opener != std::end(kOpeners))
                kind = opener->kind;
        }
        record.Elements[0] = {0, length - 1, length, kind};
        int32_t next = 0;
        ProcessCommand(record, next);
        m_script.clear();
        m_readPosition = 0;
        return record.CommandId;
    });
}

QByteArray clsScriptProcessor::PreviewIn(const QString& Script, clsPrinter* Printer, int32_t& Status, int32_t& Length,
                                         int32_t& Loops)
{
    const bool wasPreview = std::exchange(m_previewOnly, true);
    const auto restore = qScopeGuard([&] { m_previewOnly = wasPreview; });
    return SimpleIn(Script, Printer, Status, Length, Loops, 0);
}

QByteArray clsScriptProcessor::SimpleIn(const QString& Script, clsPrinter* Printer, int32_t& Status, int32_t& Length,
                                        int32_t& Loops, int32_t)
{
    if (m_running) {
        Status = ErrNotReady;
        Length = 0;
        return {};
    }
    const int32_t savedOption = std::exchange(m_outputOption, int32_t(OutputMemory));
    m_memoryOutput.clear();
    Status = mdlError::Trapped(Label("SimpleIn"), int32_t(ErrInternal),
                               [&] { return ElementsIn(Script, Printer, RunSimple, Loops, -1); });
    QByteArray output = std::exchange(m_memoryOutput, QByteArray());
    m_outputOption = savedOption;
    if (Status != 0)
        output.clear();
    // The collection doubles its room, which can leave as much again unused.
    output.squeeze();
    Length = int32_t(output.size());
    return output;
}

int32_t clsScriptProcessor::SimpleInToFile(const QString& Script, clsPrinter* Printer, const QString& FileName,
                                           int32_t& FileSize, int32_t& Loops)
{
    if (m_running)
        return ErrNotReady;
    const int32_t savedOption = std::exchange(m_outputOption, int32_t(OutputFile));
    const int32_t savedSize = m_bufferSize;
    const int32_t status = mdlError::Trapped(Label("SimpleInToFile"), int32_t(ErrInternal), [&] {
        // Written beside the target and renamed at the end: a failed run leaves
        // no file behind, and an older file of that name intact.
        platform::DurableFile file(FileName);
        if (!file.Open())
            return int32_t(ErrFileCreation);
        m_outputFile = &file;
        int32_t result = ElementsIn(Script, Printer, RunSimple, Loops, kFileBufferSize);
        if (result != 0)
            return result;
        if (file.size() > std::numeric_limits<int32_t>::max())
            result = int32_t(0xFFFFFF00);
        else
            FileSize = int32_t(file.size());
        if (!file.Commit())
            return int32_t(file.Error() == ENOSPC ? ErrDiskFull : ErrDeviceIO);
        return result;
    });
    m_outputFile = nullptr;
    m_outputOption = savedOption;
    setBufferSize(savedSize);
    m_lastError = status;
    m_lastErrorTold = false;
    return status;
}
