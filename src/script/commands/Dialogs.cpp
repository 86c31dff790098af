#include "script/commands/CommandSupport.h"
#include "script/commands/PrinterCommands.h"

#include "core/PickFromList.h"
#include "platform/CodePage1252.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"

#include <QRegularExpression>

namespace script::commands {
namespace {

constexpr uint32_t kOkCancelExclamation = 1 + 48;

// DEFAULTMSG, PRESENTER and POWER: what the script produced reaches the
// printer first, then the person confirms or cancels the run.
int32_t ConfirmToGoOn(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status,
                      const QString& message)
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckNoParms(record, Status) ||
        !Services.FlushOutput(Status))
        return Status;
    const int answer = platform::ScriptMsgBox(message, kOkCancelExclamation, platform::ProgramTitle());
    return answer == platform::vbOK ? 0 : int32_t(ErrCanceled);
}

// The items of a list cut at every match of the separator: empty items count,
// but a list ending with a separator has no empty last item.
QStringList CutList(const QString& list, const QRegularExpression& separator)
{
    QStringList items;
    qsizetype from = 0;
    for (auto matches = separator.globalMatch(list); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        items.append(list.mid(from, match.capturedStart() - from));
        from = match.capturedEnd();
    }
    if (from < list.size())
        items.append(list.mid(from));
    return items;
}

} // namespace

int32_t ExecMsgBox(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 4, record, Status))
        return Status;
    uint32_t style = 0;
    if (record.ElementCount >= 3) {
        style = uint32_t(NumberParm(Services, record, 2, 0, kMaxSigned, Status));
        if (Status != 0)
            return Status;
    }
    const QString message = TextParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    QString title = QStringLiteral("Quorvel Message Box");
    if (record.ElementCount == 4) {
        title = TextParm(Services, record, 3, Status);
        if (Status != 0)
            return Status;
    }
    const int answer = platform::ScriptMsgBox(message, style, title);
    if (!Nested(record))
        return 0;
    return Services.EmitBytes(QByteArray(1, char(answer)), record, Status);
}

int32_t ExecInputBox(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(1, 4, record, Status))
        return Status;
    platform::InputBoxRequest request{
        QStringLiteral("The script has requested data be entered. Please enter the data now and click OK."),
        QStringLiteral("Quorvel InputBox"), QString()};
    if (record.ElementCount >= 2) {
        const QString prompt = TextParm(Services, record, 1, Status);
        if (!prompt.isEmpty())
            request.prompt = prompt;
    }
    if (record.ElementCount >= 3)
        request.defaultText = TextParm(Services, record, 2, Status);
    if (record.ElementCount >= 4)
        request.title = TextParm(Services, record, 3, Status);
    if (Status != 0)
        return Status;
    return Services.EmitString(platform::InputBox(request), record, Status);
}

int32_t ExecPickList(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(5, 6, record, Status))
        return Status;
    mdlGeneral::PickListRequest request;
    request.Prompt = TextParm(Services, record, 1, Status);
    if (Status == 0)
        request.Caption = TextParm(Services, record, 2, Status);
    const QString preselected = Status == 0 ? TextParm(Services, record, 3, Status) : QString();
    const QString list = Status == 0 ? TextParm(Services, record, 4, Status) : QString();
    QString pattern = QStringLiteral("\\x00");
    if (Status == 0 && record.ElementCount == 6)
        pattern = TextParm(Services, record, 5, Status);
    if (Status != 0)
        return Status;
    const QRegularExpression separator(pattern);
    if (!separator.isValid())
        return ErrorAt(Services, record.Elements[5], ErrInvalidRegularExpression);
    if (!separator.match(list).hasMatch())
        return Services.EmitString(list, record, Status);
    request.Items = CutList(list, separator);
    request.PreselectedIndex = std::max<int32_t>(int32_t(request.Items.lastIndexOf(preselected)), 0);
    request.ShowCancel = true;
    request.AskedByScript = true;
    const int32_t chosen = request.Items.size() == 1 ? 0 : mdlGeneral::PickFromList(request);
    if (chosen < 0 || chosen >= request.Items.size())
        return 0;
    return Services.EmitString(request.Items[chosen], record, Status);
}

int32_t ExecUserMessage(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckParmCount(2, 2, record, Status) ||
        !Services.CheckParmKind(2, ElementKind::QuotedText, record, Status))
        return Status;
    platform::ScriptMsgBox(Services.GetElementText(record.Elements[1]), 0, platform::ProgramTitle());
    return 0;
}

int32_t ExecDefaultMsg(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return ConfirmToGoOn(Services, record, Status,
                         QStringLiteral("To continue script execution, click OK. To cancel execution, click Cancel."));
}

int32_t ExecPresenter(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return ConfirmToGoOn(Services, record, Status,
                         QStringLiteral("Please wait for the presenter motor to spin, then click OK to continue."));
}

int32_t ExecPower(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return ConfirmToGoOn(Services, record, Status,
                         QStringLiteral("Please turn the printer off, then back on, then click OK."));
}

int32_t ExecStatusUpdate(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const QString text = TextParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    Services.ShowStatus(text);
    return Services.HostCancels() ? int32_t(ErrCanceled) : 0;
}

} // namespace script::commands
