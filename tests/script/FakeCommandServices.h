#pragma once
// A stand-in for the script processor behind one command handler: parameter
// values are given as bytes, results and marks are recorded. Element n of a
// record it builds starts at offset 10 * n + 1, so a mark names its element.

#include "documents/clsSingleStoredFileByt.h"
#include "graphics/clsToolSlip.h"
#include "platform/CodePage1252.h"
#include "printer/XmlStatusReader.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParams.h"
#include "script/ScriptRegExp.h"
#include "script/ScriptValues.h"
#include "script/clsScriptCommandServices.h"
#include "script/commands/HostResources.h"
#include "script/commands/ScriptMenu.h"
#include "script/commands/SettingsCapture.h"
#include "script/commands/clsFormatter.h"
#include "sound/ScriptSound.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class FakeCommandServices final : public clsScriptCommandServices {
public:
    // Parameter n (from 1) has the value parameters[n - 1].
    QList<QByteArray> parameters;
    // What the handler read, by parameter number, in order.
    QList<int32_t> reads;
    QByteArray output;
    bool emittedWhole = false;
    int32_t markStart = -1;
    int32_t markLength = -1;
    QHash<QString, QByteArray> variables;
    QDateTime now;
    ScriptRegExp regExp;
    // The printer dialogue: the connection, and what went to the host.
    clsCommuncation* connection = nullptr;
    struct Post {
        QByteArray data;
        QString caption;
        QByteArray commandText;
        int32_t format = 0;
    };
    QList<Post> posts;
    int32_t postAnswer = 0;
    QList<std::pair<QString, int32_t>> windowTexts;
    QList<int32_t> requests;
    std::function<int32_t(int32_t code, QByteArray& input, QByteArray& output)> answerRequest;
    bool cancelAtIdle = false;
    QStringList progress;
    std::shared_ptr<clsSingleStoredFileByt> resource;
    // Stored files handed to the host, and the code it answers with.
    struct Upload {
        QByteArray data;
        QString caption;
        QString originalFileName;
        QString name;
    };
    QList<Upload> uploads;
    int32_t uploadAnswer = 0;
    int32_t outputOption = 0;
    bool simpleMode = false;
    int32_t flushes = 0;
    clsFormatter formatter{std::make_unique<XmlStatusReader>()};
    XmlStatusReader printerXML;
    SettingsCapture captured;
    int32_t saveRequest = -1;
    sound::ScriptSound sound;
    QStringList counter;
    HostResources localMachine;
    int32_t windowsError = 0;
    // Variable data by VARADDR handle.
    QHash<int32_t, QByteArray> buffers;
    // The dialogue commands: status lines shown, the menu, and the script texts run.
    QStringList statusLines;
    ScriptMenu menu;
    QList<QByteArray> scriptTexts;
    clsPrinter* printer = nullptr;
    std::unique_ptr<clsToolSlip> slipRenderer;

    static int32_t StartOf(int32_t element) { return 10 * element + 1; }

    // The command with the given parameter values; each element reads as a decimal constant.
    script::ParsedCommand Command(const QList<QByteArray>& values)
    {
        parameters = values;
        script::ParsedCommand record;
        record.ElementCount = int32_t(values.size()) + 1;
        for (int32_t n = 0; n < record.ElementCount; ++n)
            record.Elements[n] = {StartOf(n), StartOf(n) + 2, 3, script::ElementKind::DecimalConstant};
        record.CommandEnd = StartOf(record.ElementCount);
        return record;
    }
    static QByteArray Number(double value) { return script::GetByteArrayFromDouble(value, 0); }

    void SetSaveRequest(int32_t request) override { saveRequest = request; }
    bool CheckParmCount(int32_t Min, int32_t Max, const script::ParsedCommand& record, int32_t& Status) override
    {
        if (Status != 0)
            return false;
        if (record.ElementCount < Min || record.ElementCount > Max) {
            Status = record.ElementCount < Min ? script::ErrNotEnoughParameters : script::ErrTooManyParameters;
            SetErrorLocation(record.Elements[0]);
        }
        return Status == 0;
    }
    bool CheckParmKind(int32_t, script::ElementKind, const script::ParsedCommand&, int32_t& Status) override
    {
        Status = 0;
        return true;
    }
    bool CheckNoParms(const script::ParsedCommand& record, int32_t& Status) override
    {
        return CheckParmCount(1, 1, record, Status);
    }
    bool CheckNotExpression(const script::ParsedCommand&, int32_t&) override { return true; }
    bool CheckNotSimpleMode(const script::ParsedCommand&, int32_t& Status, bool Quiet) override
    {
        if (simpleMode && !Quiet)
            Status = script::ErrInvalidInSimpleMode;
        return !simpleMode;
    }
    bool CheckSideEffectsAllowed(const script::ParsedCommand&, int32_t&) override { return true; }
    void SetErrorLocation(const script::ScriptElement& element) override
    {
        markStart = element.Start;
        markLength = element.Length;
    }
    void MarkFrom(const script::ParsedCommand& record, int32_t elementNumber) override
    {
        markStart = record.Elements[elementNumber - 1].Start;
        markLength = record.CommandEnd - markStart;
    }
    QByteArray GetParmBytes(const script::ScriptElement& element, int32_t& Status, int32_t Start,
                            int32_t& Count) override
    {
        const int32_t n = element.Start / 10;
        reads.append(n);
        return Status == 0 ? script::SelectRange(parameters.value(n - 1), Start, Count) : QByteArray();
    }
    QString GetParmString(const script::ScriptElement& element, int32_t& Status, int32_t Start, int32_t& Count) override
    {
        return platform::FromCp1252(GetParmBytes(element, Status, Start, Count));
    }
    double GetParmNumber(const script::ScriptElement& element, int32_t& Status, double Min, double Max) override
    {
        int32_t count = 0;
        const double value =
            script::GetDoubleFromByteArray(GetParmBytes(element, Status, 0, count), script::MaxUnsignedValue, Status);
        if (Status != 0 || !script::CheckValueRange(value, Min, Max, Status)) {
            SetErrorLocation(element);
            return 0;
        }
        return value;
    }
    int32_t EmitBytes(QByteArrayView bytes, script::ParsedCommand&, int32_t& Status) override
    {
        output += bytes;
        return Status;
    }
    int32_t EmitString(const QString& text, script::ParsedCommand& record, int32_t& Status) override
    {
        return EmitBytes(platform::ToCp1252(text), record, Status);
    }
    int32_t EmitNumber(double value, script::ParsedCommand& record, int32_t& Status) override
    {
        return EmitBytes(Number(value), record, Status);
    }
    int32_t EmitWhole(QByteArrayView bytes, script::ParsedCommand&) override
    {
        output += bytes;
        emittedWhole = true;
        return 0;
    }
    int32_t EmitRepeated(uint8_t byte, int32_t count, script::ParsedCommand&, int32_t& Status) override
    {
        output += QByteArray(count, char(byte));
        return Status;
    }
    bool FlushOutput(int32_t&) override
    {
        ++flushes;
        return true;
    }
    QString GetElementText(const script::ScriptElement&) const override { return {}; }
    QString GetScriptText(int32_t, int32_t) const override { return {}; }
    QString GetScriptTextUpper(int32_t, int32_t) const override { return {}; }
    QByteArray GetScriptBytes(int32_t, int32_t) const override { return {}; }
    bool ReadVariable(const QString& Name, QByteArray& Value) const override
    {
        if (!variables.contains(Name))
            return false;
        Value = variables.value(Name);
        return true;
    }
    QDateTime CurrentTime() const override { return now; }
    ScriptRegExp& RegularExpression() override { return regExp; }
    clsConvertGraphics* GraphicsConverter() override { return nullptr; }
    clsCommuncation* Connection() override { return connection; }
    int32_t PostToHost(const QByteArray& data, const QString& caption, const QByteArray& commandText,
                       int32_t format) override
    {
        posts.append({data, caption, commandText, format});
        return postAnswer;
    }
    void WindowText(const QString& text, int32_t colour) override { windowTexts.append({text, colour}); }
    int32_t HostRequest(int32_t code, QByteArray& input, QByteArray& output) override
    {
        requests.append(code);
        return answerRequest ? answerRequest(code, input, output) : 0;
    }
    bool HostCancels() override { return cancelAtIdle; }
    void ShowProgress(const QString& text) override { progress.append(text); }
    const clsSingleStoredFileByt* Resource(const QString& name) override
    {
        return resource && resource->Name() == name ? resource.get() : nullptr;
    }
    int32_t UploadToHost(clsSingleStoredFileByt& storedFile, const QString& caption) override
    {
        uploads.append({storedFile.UncompressedData(), caption, storedFile.OriginalFileName(), storedFile.Name()});
        return uploadAnswer;
    }
    int32_t OutputOption() const override { return outputOption; }
    clsFormatter& Formatter() override { return formatter; }
    XmlStatusReader& PrinterXML() override { return printerXML; }
    SettingsCapture& CapturedSettings() override { return captured; }
    clsPrinter* RunPrinter() override { return printer; }
    std::unique_ptr<clsToolSlip>& SlipRenderer() override { return slipRenderer; }
    clsSettings* GeneralSettings() override { return nullptr; }
    sound::ScriptSound& Sound() override { return sound; }
    void ShowCounter(const QString& text) override { counter.append(text); }
    HostResources& LocalMachine() override { return localMachine; }
    void SetWindowsError(int32_t code) override { windowsError = code; }
    QByteArray* VariableBuffer(int32_t handle) override
    {
        const auto found = buffers.find(handle);
        return found == buffers.end() ? nullptr : &found.value();
    }
    void ShowStatus(const QString& text) override { statusLines.append(text); }
    ScriptMenu& WorkingMenu() override { return menu; }
    int32_t CallScriptText(const QByteArray& Body, const script::ParsedCommand&,
                           const QList<std::pair<QString, QByteArray>>&, QByteArray&) override
    {
        scriptTexts.append(Body);
        return 0;
    }
    // Parameter n names the variable "@name" when its value is that text.
    QString GetVarNameParm(const script::ParsedCommand& record, int32_t n, int32_t& Status) override
    {
        const QByteArray value = parameters.value(n - 1);
        if (Status == 0 && !value.startsWith('@')) {
            Status = script::ErrInvalidVariableName;
            SetErrorLocation(record.Elements[n]);
        }
        return Status == 0 ? QString::fromLatin1(value.mid(1)) : QString();
    }
    QString GetDeclaredVarNameParm(const script::ParsedCommand& record, int32_t n, int32_t& Status) override
    {
        const QString name = GetVarNameParm(record, n, Status);
        if (Status == 0 && !variables.contains(name)) {
            Status = script::ErrVariableNotDeclared;
            SetErrorLocation(record.Elements[n]);
        }
        return name;
    }
    int32_t StoreVariable(const QString& Name, const QByteArray& Value) override
    {
        variables[Name] = Value;
        return 0;
    }
};
