#pragma once
// The script interpreter as the rest of the program sees it: runs a script and
// delivers the bytes it produces to a port, to events, to memory or to a file.

#include "documents/clsSingleStoredFileByt.h"
#include "graphics/clsConvertGraphics.h"
#include "script/BlockEnds.h"
#include "script/ControlItem.h"
#include "script/ScriptRegExp.h"
#include "script/ScriptTokenizer.h"
#include "script/SimpleConversion.h"
#include "script/clsScriptCommandServices.h"
#include "script/clsVaraibles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class clsCommuncation;
namespace platform {
class DurableFile;
}
class EditScriptForm;
class clsPragmaData;
class ExecuteScriptDisplay;
class clsIFData;
class clsLoopData;
struct clsDetectedPrinter;
class HostResources;
namespace mdlExp {
struct Value;
}

class clsScriptProcessor final : public QObject, public SimpleConversion, public clsScriptCommandServices {
    Q_OBJECT
public:
    enum OutputMode : int32_t {
        OutputPort = 0,       // the connection
        OutputEventText = 1,  // DataOutStr
        OutputEventBytes = 2, // DataOutByt
        OutputMemory = 3,     // collected for SimpleIn
        OutputFile = 4,       // the file of SimpleInToFile
        OutputTarget = 5,     // appended to the TARGET variable
        OutputPragma = 6,     // appended to the pragma data of a PRAGMA block's key
    };
    enum RunKindCode : int32_t { RunOrdinary = 1, RunSimple = 2, RunPragmaRefresh = 3 };
    // The requests a run itself makes of its host.
    enum ExternalRequestCode : int32_t {
        RequestMainWindowHandle = 0x5008, // at every run start; the host may answer in the input
        RequestSaveDocument = 0x5012,     // at the end of a run that asked for it; saves CurrentForm
        RequestDocumentChanged = 0x5013,  // a statement added or removed one of the document's stored files
    };

    // Nested commands and the calls of later statements share this bound.
    static constexpr int32_t MaxDispatchDepth = 192;

    // Throws std::bad_alloc when the output buffer cannot be had.
    explicit clsScriptProcessor(QObject* parent = nullptr);
    ~clsScriptProcessor() override;

    // The connection of output mode 0; not owned.
    clsCommuncation* CommuncationsObject() const;
    void setCommuncationsObject(clsCommuncation* connection);
    // True (the default): runs show no progress window.
    bool Silent() const { return m_silent; }
    void setSilent(bool silent) { m_silent = silent; }
    // The program's one progress window, shown for the runs unless Silent;
    // not owned.
    void setProgressWindow(ExecuteScriptDisplay* window) { m_progressWindow = window; }

    int32_t LoopCurrent() const { return m_loopCurrent; }
    int32_t LoopMax() const { return m_loopMax; }
    // The status the last run ended with.
    int32_t LastError() const { return m_lastError; }
    // The system error number that goes with a "Windows error" status.
    int32_t LastWindowsError() const { return m_lastWindowsError; }
    int32_t BufferSize() const { return m_bufferSize; }
    // Kept between 4 (a number is written whole) and the block limit; raises
    // RaisedError while a run is in progress.
    void setBufferSize(int32_t size);
    int32_t OutputOption() const override { return m_outputOption; }
    // One of OutputMode; raises RaisedError while a run is in progress.
    void setOutputOption(int32_t mode);
    // Offset and length of the script text the last error blames.
    int32_t LastErrorLocation() const { return m_lastErrorLocation; }
    int32_t LastErrorLength() const { return m_lastErrorLength == 0 ? 1 : m_lastErrorLength; }
    // After an error inside a user function: the CALL in the edited script is
    // LastErrorLocation; these tell where in the function it happened.
    bool LastErrorWasInFunction() const { return m_functionError.wasInFunction; }
    // The offset in the function's text, plus the body's offset in the script
    // that defined it when that is known.
    int32_t LastErrorFunctionLocation() const;
    int32_t LastErrorFunctionLength() const { return m_functionError.length; }
    const QString& FunctionSourceText() const { return m_functionError.sourceText; }
    const QString& CallStackText() const { return m_callStackText; }
    // Shows the last run's error. Reveal offers the button that shows the
    // error in the editor; it goes false when there is nothing to reveal.
    // 1 when the user asked for it. An error whose cause the user has been
    // told already (a port that failed to open) shows nothing more.
    int32_t ShowErrorMessage(bool& Reveal) const;
    // The value a RETURN outside any function left in the last pass; 0 and
    // Data untouched when there is none.
    int32_t GetReturnData(QByteArray& Data) const;
    // Set by REFRESHPRAGMA: the editor reads the script's pragma data again.
    bool NeedsPragmaRefresh() const { return m_needsPragmaRefresh; }
    // The stopwatch's counter in nanoseconds; a steady clock unless replaced.
    void setPerformanceCounter(std::function<int64_t()> counter) { m_performanceCounter = std::move(counter); }
    bool Running() const { return m_running; }
    // The run stops at its next check.
    void Cancel() { m_cancel = true; }
    void DoIdle();
    // The clock of DATE and TIME; the system clock unless replaced.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The converter of RQLCOMPRESS; without one the command is not available.
    void setGraphicsConverter(std::unique_ptr<clsConvertGraphics> converter);
    // The editor window whose script runs; null between runs of FormIn.
    EditScriptForm* CurrentForm() const { return m_currentForm; }

    // The script parameters of every later run, from the text of the command
    // line's -PARMS: parts split at single spaces become ".1", ".2", ... and
    // ".ParmCount"; a malformed part is reported through WindowData and left empty.
    void ParmSet(const QString& parameters);

    // The UTF-8 bytes of one UTF-16 code unit (0 to 65535), and of a whole text.
    static QByteArray ToUTF8(int32_t codeUnit);
    static QByteArray UniStrToUTF8(const QString& text);

    // Runs the editor window's script (or its selection) against the connection.
    int32_t FormIn(EditScriptForm& Form, clsPrinter* Printer, int32_t RunKind, bool UseSelection);
    // The command id a command name records; 0 for none, and while a run is in progress.
    int32_t GetCIDfromCMDString(const QString& name);
    [[nodiscard]] QByteArray SimpleIn(const QString& Script, clsPrinter* Printer, int32_t& Status, int32_t& Length,
                                      int32_t& Loops, int32_t Reserved) override;
    // SimpleIn for a look at the bytes only (explaining, copying as bytes,
    // reading notation): nothing on the machine changes.
    [[nodiscard]] QByteArray PreviewIn(const QString& Script, clsPrinter* Printer, int32_t& Status, int32_t& Length,
                                       int32_t& Loops);
    // Writes the output into FileName; after an error no new file is left behind.
    [[nodiscard]] int32_t SimpleInToFile(const QString& Script, clsPrinter* Printer, const QString& FileName,
                                         int32_t& FileSize, int32_t& Loops);
    // Runs Script Loops times; BufferSize -1 takes the connection's block size
    // (1024 without a connection). Every run entry answers 0x102A while a run
    // is in progress.
    int32_t ElementsIn(const QString& Script, clsPrinter* Printer, int32_t RunKind, int32_t Loops, int32_t BufferSize);

signals:
    // Output modes 1 and 2 deliver each flushed block; the host may cancel.
    void DataOutStr(const QString& data, bool& Cancel);
    void DataOutByt(const QByteArray& data, bool& Cancel);
    // Asks the host to send the stored file to the printer under the caption;
    // the host leaves a script error code (0 = sent).
    void UploadStoredFile(clsSingleStoredFileByt& storedFile, QString& caption, int32_t& errorCode);
    // After every command and every flush; the host may cancel.
    void IdleCheck(bool& Cancel);
    // A line for the host's output window, in a Windows RGB colour.
    void WindowData(const QString& text, int32_t colour);
    // A block for the host's return-data panel in a display format (-1 the
    // panel's own, 9 a picture, 255 plain text); the host may set an error code.
    void PostData(const QByteArray& data, int32_t length, const QString& caption, const QByteArray& commandText,
                  int32_t format, int32_t& errorCode);
    // Answered by the host before the emit returns; Code is an ExternalRequestCode.
    void ExternalRequest(int32_t& Code, QByteArray& Input, QByteArray& Output, int32_t& Result);

private:
    class RunScope;

    static QString Label(const char* procedure);

    // Run loop (clsScriptProcessorRun.cpp).
    // Whether a script of Size bytes runs now; Status says why not (0: it is empty).
    bool MayRun(qsizetype Size, int32_t& Status);
    // ElementsIn of the script's code-page bytes, which the run shares.
    int32_t ElementsInBytes(QByteArray Script, clsPrinter* Printer, int32_t RunKind, int32_t Loops, int32_t BufferSize);
    // The run of the script in m_script.
    int32_t RunLoadedScript(clsPrinter* Printer, int32_t RunKind, int32_t Loops, int32_t BufferSize);
    int32_t RunPasses();
    // Waits for the printer to take what the port holds of the job.
    int32_t AwaitDelivery();
    // The error a stop of the run is reported with.
    int32_t CancelStatus() const;
    void ShowProgressWindow();
    void RequestFromHost(int32_t code);
    int32_t RunPass();
    // The command loop over the running text from the read position; the
    // passes and the user functions share it.
    int32_t RunScriptText();
    void EnterBlockOutput(int32_t option);
    // Back to the output of the block around (the option the run started with
    // when none is open).
    void LeaveBlockOutput();
    void LeaveTargetMode();
    int32_t RunCommandAt(script::ParsedCommand& record, int32_t opener);
    script::HeapBlock XCMD_DoExpression(const script::ScriptElement& element, int32_t& Status);

    // Dispatch (clsScriptProcessorDispatch.cpp).
    int32_t ProcessCommand(script::ParsedCommand& record, int32_t& NextReadPosition);
    int32_t RunHandler(script::ParsedCommand& record);
    void NoteFailedCommand(const script::ParsedCommand& record, int32_t status);
    int32_t RunKeyword(script::ParsedCommand& record);

    // Variables (clsScriptProcessorVariables.cpp, the script parameters in
    // clsScriptProcessorParameters.cpp).
    void AddParameterVariables();
    int32_t XCMD_SendVar(script::ParsedCommand& record, int32_t elementNumber);
    QString GetVarNameParm(const script::ParsedCommand& record, int32_t n, int32_t& Status) override;
    QString GetDeclaredVarNameParm(const script::ParsedCommand& record, int32_t n, int32_t& Status) override;
    int32_t StoreVariable(const QString& Name, const QByteArray& Value) override;
    bool CheckDeclared(const script::ParsedCommand& record, int32_t n, const QString& name, int32_t& Status);
    QString StatementName(const script::ParsedCommand& record, int32_t Min, int32_t Max, int32_t& Status);
    bool CheckWritable(const script::ParsedCommand& record, const QString& name, int32_t& Status);
    int32_t AssignVariable(script::ParsedCommand& record, const QString& name);
    int32_t ExecDeclare(script::ParsedCommand& record);
    int32_t ExecSet(script::ParsedCommand& record);
    int32_t ExecAlias(script::ParsedCommand& record);
    int32_t ExecStatic(script::ParsedCommand& record);
    int32_t ExecDestroy(script::ParsedCommand& record);
    int32_t ExecAppend(script::ParsedCommand& record);
    QString OnlyVarNameParm(const script::ParsedCommand& record, int32_t& Status);
    int32_t ExecIsDeclared(script::ParsedCommand& record);
    int32_t ExecIsAlias(script::ParsedCommand& record);
    int32_t ExecVarAddr(script::ParsedCommand& record);
    int32_t ExecDequote(script::ParsedCommand& record);
    // The variable LABEL and FUNCTION write, made when it is missing.
    bool ProvideVariable(const script::ParsedCommand& record, const QString& name, int32_t& Status);

    // Loops and the block scanners (clsScriptProcessorLoops.cpp).
    // Keywords are given in capitals, as the case table folds script bytes.
    static bool EqualsFolded(QByteArrayView bytes, QByteArrayView keyword);
    int32_t FindTextFolded(QByteArrayView text, int32_t From, int32_t To) const;
    // Visit sees each command whose name is a plain word, and its name; true stops the walk.
    using CommandVisitor = std::function<bool(const script::ParsedCommand& command, QByteArrayView name)>;
    // Walks the commands from From, stepping over RAW blocks: true when Visit
    // stopped it, false at the script end or with Status holding a fault.
    bool ScanCommands(int32_t From, int32_t& Status, const CommandVisitor& Visit);
    // The end of the block of Kind whose body starts at From, found once per
    // text: null when the text ends first or Status holds a fault.
    const BlockEnds::End* FindBlockEnd(BlockEnds::Kind Kind, int32_t From, int32_t& Status);
    // FindBlockEnd, with NotFoundStatus when the text ends first.
    const BlockEnds::End* XCMD_FindNextCommandInstance(BlockEnds::Kind Kind, int32_t From, int32_t& Status,
                                                       int32_t NotFoundStatus);
    bool SkipRawBlock(const script::ParsedCommand& command, int32_t& position, int32_t& Status);
    std::shared_ptr<clsLoopData> FindLoop(int32_t& depth) const;
    std::shared_ptr<clsLoopData> LoopOfValueCommand(const script::ParsedCommand& record, int32_t& Status);
    void StoreLoopCounter(const clsLoopData& loop);
    bool AdvanceLoop(clsLoopData& loop, int32_t& Status);
    int32_t ExecLoop(script::ParsedCommand& record);
    int32_t ExecEndLoop(script::ParsedCommand& record);
    int32_t ExecNextLoop(script::ParsedCommand& record, bool exitLoop);
    int32_t ExecLoopMax(script::ParsedCommand& record);
    int32_t ExecLoopValue(script::ParsedCommand& record);
    int32_t ExecLoopValueBinary(script::ParsedCommand& record);
    int32_t ExecLoopOffset(script::ParsedCommand& record);

    // Printer loops (clsScriptProcessorPrinterLoops.cpp).
    int32_t ExecLoopPrinters(script::ParsedCommand& record);
    int32_t ExecEndLoopPrinters(script::ParsedCommand& record);
    // Points the connection at the printer and makes its profile and width
    // current; Failed tells which host request refused (0 for none).
    int32_t SwitchToPrinter(const clsDetectedPrinter& printer, int32_t& Failed);
    // The connection, profile and width the loop began with.
    int32_t ReturnFromPrinterLoop(const clsLoopData& loop);
    // Closes the Count innermost blocks; a printer loop among them returns to
    // where it began, after Flush has sent the output so far. The first
    // failure of those returns.
    int32_t PopBlocks(int32_t Count, bool Flush);

    // Conditional statements (clsScriptProcessorConditions.cpp).
    bool ConditionIsTrue(const script::ParsedCommand& record, int32_t& Status);
    std::shared_ptr<clsIFData> OpenIf(const script::ParsedCommand& record, int32_t& Status, int32_t emptyStatus);
    // Pops the IF block and goes on behind its ENDIF.
    int32_t LeaveIf(const clsIFData& block);
    int32_t ExecIf(script::ParsedCommand& record);
    int32_t ExecElseIf(script::ParsedCommand& record);
    int32_t ExecElse(script::ParsedCommand& record);
    int32_t ExecEndIf(script::ParsedCommand& record);

    // Labels, jumps and run control (clsScriptProcessorJumps.cpp).
    int32_t ExecGoto(script::ParsedCommand& record);
    int32_t ExecLabel(script::ParsedCommand& record);
    int32_t ExecStop(script::ParsedCommand& record);
    int32_t ExecRequires(script::ParsedCommand& record);
    int32_t ExecTimer(script::ParsedCommand& record);
    int32_t ExecScan(script::ParsedCommand& record);

    // User functions (clsScriptProcessorFunctions.cpp).
    class FunctionFrame;
    int32_t ExecFunction(script::ParsedCommand& record);
    int32_t ExecCall(script::ParsedCommand& record);
    int32_t ExecReturn(script::ParsedCommand& record);
    // Runs Body as a user function with Locals as its local scope: 0,
    // StatusReturn with the value in m_returnValue, or what ended it.
    int32_t Run(const QByteArray& Body, const script::ParsedCommand& Call, const QString& Key,
                std::shared_ptr<VariableScope> Locals);
    void RecordFunctionError(const QByteArray& body, const script::ParsedCommand& call, const QString& key);
    // Makes the variables in Locals, through the store as the script's own are made.
    void FillLocals(const std::shared_ptr<VariableScope>& Locals, const QList<std::pair<QString, VariablePtr>>& aliases,
                    const QList<std::pair<QString, QByteArray>>& values, bool isSystem);

    // RAW, TARGET and PRAGMA blocks (clsScriptProcessorBlocks.cpp).
    int32_t ExecRaw(script::ParsedCommand& record);
    int32_t ExecTarget(script::ParsedCommand& record);
    int32_t ExecEndTarget(script::ParsedCommand& record);
    int32_t ExecPragma(script::ParsedCommand& record);
    int32_t ExecEndPragma(script::ParsedCommand& record);
    int32_t ExecRefreshPragma(script::ParsedCommand& record);
    // The reduced run that reads only the PRAGMA blocks of a script into its pragma data.
    int32_t RunPragmaRefreshPass();
    int32_t RunPragmaRefreshText();
    // What ends every pass: a cancel, a RETURN, the last flush, a TARGET left
    // open, the files left open.
    int32_t FinishPass(int32_t status, bool releaseLibraries);
    // The END command of a block that is not open; ENDRAW and ENDFUNCTION
    // always are, as their opening commands jump past them.
    int32_t EndWithoutStart(script::ParsedCommand& record);
    int32_t AppendToTarget(QByteArrayView block);

    // One byte many times (clsScriptProcessorRepeated.cpp).
    int32_t EmitRepeated(uint8_t byte, int32_t count, script::ParsedCommand& record, int32_t& Status) override;
    bool CommitRepeated(uint8_t byte, int32_t count, int32_t& Status);

    // Value and byte-list commands (clsScriptProcessorValues.cpp).
    int32_t ExecDecimalConstant(script::ParsedCommand& record);
    int32_t ExecHexConstant(script::ParsedCommand& record);
    int32_t CommitConstant(script::ParsedCommand& record, double value);
    int32_t XCMD_StringSend(script::ParsedCommand& record);
    int32_t ExecNestedValue(script::ParsedCommand& record);
    int32_t ExecHexBytes(script::ParsedCommand& record);
    int32_t ExecBinaryBytes(script::ParsedCommand& record);
    int32_t ExecOctalBytes(script::ParsedCommand& record);
    int32_t XCMD_CommitOne(uint8_t byte, script::ParsedCommand& record);
    bool PadValueToWidth(const script::ParsedCommand& record, QByteArray& value, int32_t& Status);

    // Parameters and results (clsScriptProcessorParams.cpp), behind the checks
    // and roles of clsScriptCommandServices.
    // The few checks and writes below run for nearly every command: here, the
    // handlers in other sources can inline them.
    QByteArrayView ElementBytes(const script::ScriptElement& element) const
    {
        const qsizetype start = std::clamp<qsizetype>(element.Start, 0, m_script.size());
        const qsizetype length = std::clamp<qsizetype>(element.Length, 0, m_script.size() - start);
        return QByteArrayView(m_script).sliced(start, length);
    }
    bool CheckParmCount(int32_t Min, int32_t Max, const script::ParsedCommand& record, int32_t& Status) override
    {
        if (Status == 0 && record.ElementCount >= Min && record.ElementCount <= Max)
            return true;
        return ParmCountFault(Min, Max, record, Status);
    }
    // CheckParmCount's refusal: false, with the fault marked unless Status held one already.
    bool ParmCountFault(int32_t Min, int32_t Max, const script::ParsedCommand& record, int32_t& Status);
    bool CheckParmKind(int32_t n, script::ElementKind kind, const script::ParsedCommand& record,
                       int32_t& Status) override;
    bool CheckNoParms(const script::ParsedCommand& record, int32_t& Status) override
    {
        return CheckParmCount(1, 1, record, Status);
    }
    bool CheckNotExpression(const script::ParsedCommand& record, int32_t& Status) override;
    bool CheckNotSimpleMode(const script::ParsedCommand& record, int32_t& Status, bool Quiet) override;
    bool CheckSideEffectsAllowed(const script::ParsedCommand& record, int32_t& Status) override;
    QByteArray XCMD_GetByteArrayFromMany(const script::ScriptElement& element, int32_t& Status, int32_t Start,
                                         int32_t& Count);
    QString XCMD_GetStringFromMany(const script::ScriptElement& element, int32_t& Status, int32_t Start,
                                   int32_t& Count);
    double XCMD_GetDoubleFromMany(const script::ScriptElement& element, int32_t& Status, double Min, double Max);
    QByteArray ElementValue(const script::ScriptElement& element, int32_t& Status);
    QByteArray VariableValue(const script::ScriptElement& element, int32_t& Status);
    // The bracket item's expression over the pass's variables; a failure marks
    // from what the evaluator blames.
    mdlExp::Value EvaluateBracketItem(const script::ScriptElement& element, int32_t& Status);
    QByteArray BracketItemBytes(const script::ScriptElement& element, int32_t& Status);
    double BracketItemNumber(const script::ScriptElement& element, int32_t& Status);
    double GetDoubleFromElement(const script::ScriptElement& element) const;
    double GetDoubleFromHexElement(const script::ScriptElement& element) const;
    double DecimalParmInRange(const script::ScriptElement& element, int32_t& Status, double Min, double Max);
    double HexParmInRange(const script::ScriptElement& element, int32_t& Status, double Min, double Max);
    double ParmInRange(const script::ScriptElement& element, double value, int32_t& Status, double Min, double Max);
    int32_t XCMD_CompleteCommandFromByteArray(QByteArrayView bytes, script::ParsedCommand& record, int32_t& Status);
    int32_t XCMD_CompleteCommandFromString(const QString& text, script::ParsedCommand& record, int32_t& Status);
    int32_t XCMD_CompleteCommandFromDouble(double value, script::ParsedCommand& record, int32_t& Status);
    // Standing alone the bytes go whole into the buffer: 0x1013 when they cannot fit.
    int32_t CommitWhole(script::ParsedCommand& record, QByteArrayView bytes);
    bool WriteWhole(QByteArrayView bytes, int32_t& Status)
    {
        // Most commands write a byte or a few into a buffer with room for them.
        if (Status != 0 || m_pending + bytes.size() >= m_bufferSize)
            return WriteWholeAfterCheck(bytes, Status);
        PutPending(bytes);
        return true;
    }
    // WriteWhole when the buffer may have to be flushed first.
    bool WriteWholeAfterCheck(QByteArrayView bytes, int32_t& Status);
    // Into the buffer's room: no library call to copy one byte.
    void PutPending(QByteArrayView bytes)
    {
        char* const out = m_buffer.data() + m_pending;
        if (bytes.size() == 1)
            *out = bytes.front();
        else if (!bytes.isEmpty())
            std::memcpy(out, bytes.data(), size_t(bytes.size()));
        m_pending += int32_t(bytes.size());
    }
    // A number straight into the output buffer, in at least MinimumWidth (at most 4) bytes.
    bool CommitDouble(double Value, int32_t MinimumWidth, int32_t& Status);
    void SetErrorLocation(const script::ScriptElement& element) override;
    void MarkFrom(const script::ParsedCommand& record, int32_t elementNumber) override;
    void MarkCommand(const script::ParsedCommand& record);
    void SetError(int32_t location, int32_t length);
    // Marks where the text stopped being read (its last byte when the reading ran past it).
    void MarkReadPosition();

    // The role names of the command handlers (clsScriptProcessorRoles.cpp).
    QByteArray GetParmBytes(const script::ScriptElement& element, int32_t& Status, int32_t Start,
                            int32_t& Count) override;
    QString GetParmString(const script::ScriptElement& element, int32_t& Status, int32_t Start,
                          int32_t& Count) override;
    double GetParmNumber(const script::ScriptElement& element, int32_t& Status, double Min, double Max) override;
    int32_t EmitBytes(QByteArrayView bytes, script::ParsedCommand& record, int32_t& Status) override;
    int32_t EmitString(const QString& text, script::ParsedCommand& record, int32_t& Status) override;
    int32_t EmitNumber(double value, script::ParsedCommand& record, int32_t& Status) override;
    bool FlushOutput(int32_t& Status) override;
    void SetSaveRequest(int32_t request) override { m_saveRequest = request; }
    QString GetElementText(const script::ScriptElement& element) const override;
    QString GetScriptText(int32_t start, int32_t length) const override;
    QString GetScriptTextUpper(int32_t start, int32_t length) const override;
    QByteArray GetScriptBytes(int32_t start, int32_t length) const override;
    int32_t EmitWhole(QByteArrayView bytes, script::ParsedCommand& record) override;
    bool ReadVariable(const QString& Name, QByteArray& Value) const override;
    QDateTime CurrentTime() const override { return m_clock(); }
    ScriptRegExp& RegularExpression() override { return m_regExp; }
    clsConvertGraphics* GraphicsConverter() override { return m_graphicsConverter.get(); }
    clsCommuncation* Connection() override;
    int32_t PostToHost(const QByteArray& data, const QString& caption, const QByteArray& commandText,
                       int32_t format) override;
    void WindowText(const QString& text, int32_t colour) override { emit WindowData(text, colour); }
    int32_t HostRequest(int32_t code, QByteArray& input, QByteArray& output) override;
    bool HostCancels() override;
    void ShowProgress(const QString& text) override;
    const clsSingleStoredFileByt* Resource(const QString& name) override;
    int32_t UploadToHost(clsSingleStoredFileByt& storedFile, const QString& caption) override;
    clsFormatter& Formatter() override;
    XmlStatusReader& PrinterXML() override;
    SettingsCapture& CapturedSettings() override;
    clsPrinter* RunPrinter() override { return m_printer; }
    std::unique_ptr<clsToolSlip>& SlipRenderer() override { return m_slipRenderer; }
    clsSettings* GeneralSettings() override;
    sound::ScriptSound& Sound() override;
    void ShowCounter(const QString& text) override;
    HostResources& LocalMachine() override;
    void SetWindowsError(int32_t code) override { m_lastWindowsError = code; }
    QByteArray* VariableBuffer(int32_t handle) override;
    void ShowStatus(const QString& text) override;
    ScriptMenu& WorkingMenu() override { return *m_menu; }
    int32_t CallScriptText(const QByteArray& Body, const script::ParsedCommand& record,
                           const QList<std::pair<QString, QByteArray>>& Locals, QByteArray& Returned) override;

    // Raises IdleCheck after the first command of a pass, then once a time
    // slice at most; the clock is read every few commands only.
    void IdleAfterCommand()
    {
        if (--m_commandsToIdleLook <= 0)
            IdleLook();
    }
    void IdleLook();

    // Output buffer (clsScriptProcessorOutput.cpp).
    bool Purge(int32_t& Status);
    int32_t Deliver(QByteArrayView block);
    void CountBytesWritten(int32_t count);
    bool BuffCheck(int32_t Length, int32_t& Status);
    bool Commit(QByteArrayView bytes, int32_t& Status);
    bool DirectCommit(int32_t From, int32_t To, int32_t& Status, bool KeepLineEnds);
    bool Append(QByteArrayView bytes, int32_t& Status, bool KeepLineEnds);

    // Script text and run state.
    QByteArray m_script;
    // The block ends found in m_script so far.
    BlockEnds m_blockEnds;
    int32_t m_readPosition = 0;
    bool m_running = false;
    int32_t m_runKind = 0;      // a RunKindCode while a run is in progress
    bool m_previewOnly = false; // the run is PreviewIn's
    bool m_cancel = false;
    // The clock is read only every few commands: most take far less time than
    // reading it.
    int32_t m_commandsToIdleLook = 1;
    std::chrono::steady_clock::time_point m_lastIdleCheck;
    int32_t m_loopCurrent = 0;
    int32_t m_loopMax = 0;
    int32_t m_dispatchDepth = 0;
    int32_t m_lastError = 0;
    // The user has seen the cause of m_lastError in a message of its own.
    bool m_lastErrorTold = false;
    int32_t m_lastWindowsError = 0;
    int32_t m_lastErrorLocation = 0;
    int32_t m_lastErrorLength = 0;
    int32_t m_saveRequest = SaveNone;
    EditScriptForm* m_currentForm = nullptr;
    // The printer profile of the run; null between runs and when none is given.
    clsPrinter* m_printer = nullptr;
    // The open LOOP and IF blocks of the running pass.
    clsControlStack m_controlStack;
    // The variables of the running pass; null between passes.
    std::unique_ptr<clsVaraibles> m_variables;
    // Name and value of each script parameter variable; every pass gets its
    // own copies, so that no run can change what the next one sees.
    QList<std::pair<QString, QByteArray>> m_parameterVariables;
    bool m_silent = true;
    ExecuteScriptDisplay* m_progressWindow = nullptr;

    // User functions: where each defined body starts in the script that
    // defined it, by its key (name and "@"), for the run.
    QHash<QString, int32_t> m_functionTable;
    int32_t m_callDepth = 0;
    // The value of the RETURN that ended the running text, and of the last
    // pass's top-level RETURN.
    QByteArray m_returnValue;
    QByteArray m_returnData;
    bool m_hasReturnData = false;
    struct FunctionError {
        bool wasInFunction = false;
        QString sourceText;
        int32_t offset = 0;
        int32_t length = 0;
        int32_t functionPosition = -1; // -1 when the function table does not know it
    } m_functionError;
    QString m_callStackText;
    // The innermost command whose dispatch ended in the run's error, for the
    // error box to name; the outer commands that pass the same error on keep it.
    struct FailedCommand {
        int32_t status = 0;
        int32_t depth = 0;
        QString text;
    } m_failedCommand;

    // TARGET and PRAGMA blocks: the output option and pragma key each open
    // block replaced, innermost last.
    struct OuterOutput {
        int32_t option;
        int32_t pragmaKey;
    };
    std::vector<OuterOutput> m_outerOutputs;
    QString m_outputTargetName;
    bool m_needsPragmaRefresh = false;
    // The pragma data a refresh run fills, and the key of the open PRAGMA block.
    clsPragmaData* m_runPragma = nullptr;
    int32_t m_pragmaKey = 0;

    // The stopwatch, kept from run to run.
    std::function<int64_t()> m_performanceCounter;
    int64_t m_timerStartCount = 0;
    int64_t m_timerStopCount = 0;
    bool m_timerRunning = false;

    // Output.
    QByteArray m_buffer;
    int32_t m_pending = 0;
    int32_t m_bufferSize = 0;
    int32_t m_outputOption = OutputPort;
    QByteArray m_memoryOutput;
    platform::DurableFile* m_outputFile = nullptr;
    QPointer<clsCommuncation> m_connection;

    // What the built-in commands read through the services.
    std::function<QDateTime()> m_clock = &QDateTime::currentDateTime;
    ScriptRegExp m_regExp;
    std::unique_ptr<clsConvertGraphics> m_graphicsConverter;
    // What the printer and host commands keep from run to run, made on first use.
    std::unique_ptr<clsFormatter> m_formatter;
    std::unique_ptr<XmlStatusReader> m_printerXML;
    std::unique_ptr<SettingsCapture> m_capturedSettings;
    std::unique_ptr<sound::ScriptSound> m_sound;
    std::unique_ptr<HostResources> m_localMachine;
    // MENU's menu of the running pass.
    std::unique_ptr<ScriptMenu> m_menu;
    // What a command keeps for the run only.
    std::unique_ptr<clsToolSlip> m_slipRenderer;
};
