#include "SaveLoadInterpreter.h"

#include "core/clsGlobalObjects.h"
#include "documents/SaveLoadForm.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"
#include "script/commands/clsFormatter.h"

static_assert(SaveLoadScripts::Cancelled == script::ErrCanceled);
static_assert(EditorScripts::Cancelled == script::ErrCanceled);

int32_t SaveLoadInterpreter::SimpleInToFile(const QString& Script, const QString& FileName, int32_t& FileSize,
                                            int32_t& Loops)
{
    return Globals()->objScriptProcessor->SimpleInToFile(Script, Globals()->objCurrentPrinter.get(), FileName, FileSize,
                                                         Loops);
}

int32_t SaveLoadInterpreter::ShowLastError(SaveLoadForm& form)
{
    const clsScriptProcessor& interpreter = *Globals()->objScriptProcessor;
    form.SetSelection(interpreter.LastErrorLocation(), interpreter.LastErrorLength());
    bool reveal = true;
    if (interpreter.ShowErrorMessage(reveal) == 1)
        form.SetSelection(interpreter.LastErrorFunctionLocation(), interpreter.LastErrorFunctionLength());
    return interpreter.LastErrorLocation();
}

QString SaveLoadInterpreter::ErrorString(int32_t code) const { return script::ErrorString(code); }

QByteArray SaveLoadInterpreter::FormatBytes(const QByteArray& bytes, int32_t conversionFormat) const
{
    clsFormatter formatter;
    formatter.setConversionFormat(conversionFormat);
    QByteArray converted;
    formatter.Format(bytes, converted, int32_t(bytes.size()));
    return converted;
}

int32_t SaveLoadInterpreter::ASCIIFormatID() const { return Globals()->ASCIIFormatID(); }

QByteArray SaveLoadInterpreter::ScriptBytes(const QString& Script, int32_t& Status)
{
    clsScriptProcessor& interpreter = *Globals()->objScriptProcessor;
    const bool wasSilent = interpreter.Silent();
    interpreter.setSilent(true);
    int32_t length = 0;
    int32_t loops = 1;
    QByteArray bytes = interpreter.PreviewIn(Script, Globals()->objCurrentPrinter.get(), Status, length, loops);
    interpreter.setSilent(wasSilent);
    return bytes;
}

void SaveLoadInterpreter::ShowScriptError()
{
    // The failing text is the copied selection itself: there is nothing to reveal.
    bool reveal = false;
    (void)Globals()->objScriptProcessor->ShowErrorMessage(reveal);
}

QByteArray SaveLoadInterpreter::BytesAsNotation(const QByteArray& bytes) const
{
    return FormatBytes(bytes, ASCIIFormatID());
}
