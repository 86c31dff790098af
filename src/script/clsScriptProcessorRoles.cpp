#include "script/clsScriptProcessor.h"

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
