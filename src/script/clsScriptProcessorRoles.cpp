#include "script/clsScriptProcessor.h"

#include "comm/ExecuteScriptDisplay.h"
#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "documents/clsStoredFilesByt.h"
#include "printer/XmlStatusReader.h"
#include "script/ScriptErrors.h"
#include "script/commands/HostResources.h"
#include "script/commands/SettingsCapture.h"
#include "script/commands/clsFormatter.h"
#include "sound/ScriptSound.h"

#include <QMetaMethod>

using namespace script;

QByteArray clsScriptProcessor::GetParmBytes(const ScriptElement& element, int32_t& Status, int32_t Start,
                                            int32_t& Count)
{
    return XCMD_GetByteArrayFromMany(element, Status, Start, Count);
}

QString clsScriptProcessor::GetParmString(const ScriptElement& element, int32_t& Status, int32_t Start, int32_t& Count)
{
    return XCMD_GetStringFromMany(element, Status, Start, Count);
}

double clsScriptProcessor::GetParmNumber(const ScriptElement& element, int32_t& Status, double Min, double Max)
{
    return XCMD_GetDoubleFromMany(element, Status, Min, Max);
}

int32_t clsScriptProcessor::EmitBytes(QByteArrayView bytes, ParsedCommand& record, int32_t& Status)
{
    return XCMD_CompleteCommandFromByteArray(bytes, record, Status);
}

int32_t clsScriptProcessor::EmitString(const QString& text, ParsedCommand& record, int32_t& Status)
{
    return XCMD_CompleteCommandFromString(text, record, Status);
}

int32_t clsScriptProcessor::EmitNumber(double value, ParsedCommand& record, int32_t& Status)
{
    return XCMD_CompleteCommandFromDouble(value, record, Status);
}

bool clsScriptProcessor::FlushOutput(int32_t& Status) { return Purge(Status); }

QString clsScriptProcessor::GetElementText(const ScriptElement& element) const
{
    return GetReadableStringFromElement(m_script, element);
}

QString clsScriptProcessor::GetScriptText(int32_t start, int32_t length) const
{
    return GetReadableStringFromAddr(m_script, start, length);
}

QString clsScriptProcessor::GetScriptTextUpper(int32_t start, int32_t length) const
{
    return GetUCASEReadableStringFromAddr(m_script, start, length);
}

QByteArray clsScriptProcessor::GetScriptBytes(int32_t start, int32_t length) const
{
    return GetReadableByteArrayFromAddr(m_script, start, length);
}

int32_t clsScriptProcessor::EmitWhole(QByteArrayView bytes, ParsedCommand& record)
{
    return CommitWhole(record, bytes);
}

bool clsScriptProcessor::ReadVariable(const QString& Name, QByteArray& Value) const
{
    if (!m_variables->Exists(Name))
        return false;
    Value = m_variables->GetValue(Name);
    return true;
}

int32_t clsScriptProcessor::PostToHost(const QByteArray& data, const QString& caption, const QByteArray& commandText,
                                       int32_t format)
{
    int32_t errorCode = 0;
    emit PostData(data, int32_t(data.size()), caption, commandText, format, errorCode);
    return errorCode;
}

int32_t clsScriptProcessor::HostRequest(int32_t code, QByteArray& input, QByteArray& output)
{
    int32_t result = 0;
    emit ExternalRequest(code, input, output, result);
    return result;
}

bool clsScriptProcessor::HostCancels()
{
    bool cancel = false;
    emit IdleCheck(cancel);
    return cancel || m_cancel;
}

void clsScriptProcessor::ShowProgress(const QString& text)
{
    if (m_progressWindow && !m_silent)
        m_progressWindow->SetBufferCaption(text);
}

void clsScriptProcessor::ShowStatus(const QString& text)
{
    if (m_progressWindow)
        m_progressWindow->SetCounterCaption(text);
}

const clsSingleStoredFileByt* clsScriptProcessor::Resource(const QString& name)
{
    if (!m_variables || !m_variables->objFiles || !m_variables->objFiles->SelectFirstOccuranceByName(name))
        return nullptr;
    return m_variables->objFiles->WorkingObject().get();
}

int32_t clsScriptProcessor::UploadToHost(clsSingleStoredFileByt& storedFile, const QString& caption)
{
    // Without a host nothing would be sent: that is no success.
    if (!isSignalConnected(QMetaMethod::fromSignal(&clsScriptProcessor::UploadStoredFile)))
        return ErrExternalNotSupported;
    QString shown = caption;
    int32_t errorCode = 0;
    emit UploadStoredFile(storedFile, shown, errorCode);
    return errorCode;
}

clsFormatter& clsScriptProcessor::Formatter()
{
    if (!m_formatter)
        m_formatter = std::make_unique<clsFormatter>(std::make_unique<XmlStatusReader>());
    return *m_formatter;
}

XmlStatusReader& clsScriptProcessor::PrinterXML()
{
    if (!m_printerXML)
        m_printerXML = std::make_unique<XmlStatusReader>();
    m_printerXML->objCommObject = m_connection;
    return *m_printerXML;
}

SettingsCapture& clsScriptProcessor::CapturedSettings()
{
    if (!m_capturedSettings)
        m_capturedSettings = std::make_unique<SettingsCapture>();
    return *m_capturedSettings;
}

HostResources& clsScriptProcessor::LocalMachine()
{
    if (!m_localMachine)
        m_localMachine = std::make_unique<HostResources>();
    return *m_localMachine;
}

QByteArray* clsScriptProcessor::VariableBuffer(int32_t handle)
{
    return m_variables ? m_variables->DataAt(handle) : nullptr;
}

clsSettings* clsScriptProcessor::GeneralSettings() { return Globals() ? Globals()->objSettings.get() : nullptr; }

clsCommuncation* clsScriptProcessor::Connection() { return m_connection; }

sound::ScriptSound& clsScriptProcessor::Sound()
{
    if (!m_sound)
        m_sound = std::make_unique<sound::ScriptSound>();
    return *m_sound;
}

void clsScriptProcessor::ShowCounter(const QString& text)
{
    if (m_progressWindow && !m_silent)
        m_progressWindow->SetCounterCaption(text);
}
