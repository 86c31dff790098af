#pragma once
// What the command handlers (the built-ins, the printer and host commands) use
// of the script processor: the checks of their parameters, the readers and
// emitters under the role names the commands know them by, and the few pieces
// of run state a command reads. Element numbers count from 1, the command name
// included; a failing routine marks the script text to blame.
//
// Roles served by free functions: NumberToBytes is script::GetByteArrayFromDouble,
// WindowsErrorText is mdlError::GetErrorText.

#include "script/ScriptTokenizer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

class clsCommuncation;
class clsConvertGraphics;
class clsFormatter;
class clsPrinter;
class clsSettings;
class clsSingleStoredFileByt;
class HostResources;
class ScriptMenu;
class ScriptRegExp;
class SettingsCapture;
class clsToolSlip;
class XmlStatusReader;
namespace sound {
class ScriptSound;
}

class clsScriptCommandServices {
public:
    enum SaveRequestCode : int32_t { SaveNone = 0, SaveAtRunEnd = 1, SaveOnSuccess = 2 };

    virtual ~clsScriptCommandServices() = default;

    // Asks the host to save the running document when the run ends: always,
    // or only when it ends without error (a SaveRequestCode).
    virtual void SetSaveRequest(int32_t request) = 0;

    // Checks: each returns true when the command may go on. CheckParmCount and
    // CheckNoParms refuse at once while Status holds an error.
    virtual bool CheckParmCount(int32_t Min, int32_t Max, const script::ParsedCommand& record, int32_t& Status) = 0;
    // Status is cleared first; a word also accepts a decimal constant.
    virtual bool CheckParmKind(int32_t n, script::ElementKind kind, const script::ParsedCommand& record,
                               int32_t& Status) = 0;
    virtual bool CheckNoParms(const script::ParsedCommand& record, int32_t& Status) = 0;
    virtual bool CheckNotExpression(const script::ParsedCommand& record, int32_t& Status) = 0;
    // Quiet refuses without an error.
    virtual bool CheckNotSimpleMode(const script::ParsedCommand& record, int32_t& Status, bool Quiet) = 0;
    // Refuses (0x1003) the commands that change the machine (files, logs,
    // programs, libraries) while a run only looks at a script's bytes.
    virtual bool CheckSideEffectsAllowed(const script::ParsedCommand& record, int32_t& Status) = 0;
    virtual void SetErrorLocation(const script::ScriptElement& element) = 0;
    // Marks from element elementNumber to the command's end.
    virtual void MarkFrom(const script::ParsedCommand& record, int32_t elementNumber) = 0;

    // The element's bytes from byte Start (1-based, 0 for the beginning) on,
    // Count of them (0 for all); Count returns the number delivered.
    virtual QByteArray GetParmBytes(const script::ScriptElement& element, int32_t& Status, int32_t Start,
                                    int32_t& Count) = 0;
    // The same bytes as code page 1252 text; "" on error.
    virtual QString GetParmString(const script::ScriptElement& element, int32_t& Status, int32_t Start,
                                  int32_t& Count) = 0;
    // 0 on error: 0x1010 above Max, 0x100F below Min, 0x1007 for a value no 4 bytes hold.
    virtual double GetParmNumber(const script::ScriptElement& element, int32_t& Status, double Min, double Max) = 0;

    // A result goes to the output, or becomes the value of a nested command.
    virtual int32_t EmitBytes(QByteArrayView bytes, script::ParsedCommand& record, int32_t& Status) = 0;
    virtual int32_t EmitString(const QString& text, script::ParsedCommand& record, int32_t& Status) = 0;
    // In the fewest bytes; a number no 4 bytes hold delivers nothing.
    virtual int32_t EmitNumber(double value, script::ParsedCommand& record, int32_t& Status) = 0;
    // Standing alone the bytes go whole into the output: 0x1013 when they cannot fit.
    virtual int32_t EmitWhole(QByteArrayView bytes, script::ParsedCommand& record) = 0;
    // Count copies of the byte, to the output in whole buffers or as the value.
    virtual int32_t EmitRepeated(uint8_t byte, int32_t count, script::ParsedCommand& record, int32_t& Status) = 0;
    // Delivers the output gathered so far before a command's own traffic.
    virtual bool FlushOutput(int32_t& Status) = 0;

    // The script text of the run.
    virtual QString GetElementText(const script::ScriptElement& element) const = 0;
    virtual QString GetScriptText(int32_t start, int32_t length) const = 0;
    virtual QString GetScriptTextUpper(int32_t start, int32_t length) const = 0;
    virtual QByteArray GetScriptBytes(int32_t start, int32_t length) const = 0;

    // The value of a declared variable; false when Name is not declared.
    virtual bool ReadVariable(const QString& Name, QByteArray& Value) const = 0;
    // The moment DATE and TIME show.
    virtual QDateTime CurrentTime() const = 0;
    // The run's regular expression engine, which keeps its last pattern.
    virtual ScriptRegExp& RegularExpression() = 0;
    // The raster converter; null when the program has none.
    virtual clsConvertGraphics* GraphicsConverter() = 0;

    // The printer dialogue and the host: what the printer and host commands reach.
    // The run's connection; null when the processor has none.
    virtual clsCommuncation* Connection() = 0;
    // Shows a block in the host's return-data panel; the error code the host left.
    virtual int32_t PostToHost(const QByteArray& data, const QString& caption, const QByteArray& commandText,
                               int32_t format) = 0;
    // A line for the host's output window, in a Windows RGB colour.
    virtual void WindowText(const QString& text, int32_t colour) = 0;
    // A numbered request to the host; the result it left (0 when it left it alone).
    virtual int32_t HostRequest(int32_t code, QByteArray& input, QByteArray& output) = 0;
    // Lets the host look in; true when it asks the run to stop.
    virtual bool HostCancels() = 0;
    // The progress window's buffer line, when the run shows one.
    virtual void ShowProgress(const QString& text) = 0;
    // The running document's stored file of that name; null when it has none.
    virtual const clsSingleStoredFileByt* Resource(const QString& name) = 0;
    // Hands a stored file to the host, which sends it to the printer whole
    // under the caption; the script error code the host left (0 = sent).
    virtual int32_t UploadToHost(clsSingleStoredFileByt& storedFile, const QString& caption) = 0;
    // Where the run's output goes (an OutputMode of the processor; 0 the port).
    virtual int32_t OutputOption() const = 0;
    // The formatter of POSTFORMAT, kept from run to run.
    virtual clsFormatter& Formatter() = 0;
    // The printer XML document of XMLLOAD, kept from run to run.
    virtual XmlStatusReader& PrinterXML() = 0;
    // What CAPTURE took and RESTORE puts back, kept from run to run.
    virtual SettingsCapture& CapturedSettings() = 0;
    // The program's general settings; null when there are none.
    virtual clsSettings* GeneralSettings() = 0;

    // Sound: the players and built-in tunes, kept for the processor's life, and
    // the progress window's counter line, where a tune's progress shows.
    virtual sound::ScriptSound& Sound() = 0;
    virtual void ShowCounter(const QString& text) = 0;
    // The local machine: the files, log, libraries and programs the script
    // commands keep from command to command, and the system error number that
    // goes with the "Windows error" status (0x1022) a command ends with.
    virtual HostResources& LocalMachine() = 0;
    virtual void SetWindowsError(int32_t code) = 0;
    // The data of the variable whose VARADDR is handle, for a library function
    // to read and write in place; null when no variable of the pass has it.
    virtual QByteArray* VariableBuffer(int32_t handle) = 0;
    // The dialogue commands: the progress window's status line, the pop-up
    // menu of the running pass, and the script text its items run.
    // The progress window's second line; the window is not shown for it.
    virtual void ShowStatus(const QString& text) = 0;
    virtual ScriptMenu& WorkingMenu() = 0;
    // Runs Body as a user function called by record, with Locals as system
    // variables of its own scope: 0 at its end, StatusReturn with Returned
    // holding what its RETURN gave, or the error that ended it.
    virtual int32_t CallScriptText(const QByteArray& Body, const script::ParsedCommand& record,
                                   const QList<std::pair<QString, QByteArray>>& Locals, QByteArray& Returned) = 0;
    // The printer profile the run was started with; null when it has none.
    virtual clsPrinter* RunPrinter() = 0;
    // The run's slip renderer: empty until a command makes it, released when the run ends.
    virtual std::unique_ptr<clsToolSlip>& SlipRenderer() = 0;
    // Results stored in script variables. Element n counts the keyword as 0:
    // an @variable gives its name, a text "@name" the name it holds (0x1202
    // for anything else); the declared form also wants it declared (0x1200).
    virtual QString GetVarNameParm(const script::ParsedCommand& record, int32_t n, int32_t& Status) = 0;
    virtual QString GetDeclaredVarNameParm(const script::ParsedCommand& record, int32_t n, int32_t& Status) = 0;
    // 0, or 0x1200 when the variable is gone.
    virtual int32_t StoreVariable(const QString& Name, const QByteArray& Value) = 0;
};
