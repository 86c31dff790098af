#include "script/commands/PrinterCommands.h"

#include "platform/CodePage1252.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptCommandServices.h"
#include "script/commands/clsFormatter.h"

namespace script::commands {
namespace {

constexpr int32_t kPanelFormat = -1;
constexpr int32_t kPictureFormat = 9;
constexpr int32_t kPlainTextFormat = 255;
constexpr int32_t kUnchangedFormat = 7;

} // namespace

int32_t ExecPost(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckParmCount(2, 5, record, Status))
        return Status;
    QString caption;
    if (record.ElementCount > 2) {
        caption = platform::FromCp1252(BytesParm(Services, record, 2, Status));
        if (Status != 0)
            return Status;
    }
    const QByteArray commandText =
        caption.isEmpty() ? Services.GetScriptBytes(record.CommandStart, record.CommandEnd - record.CommandStart + 1)
                          : QByteArray();
    int32_t format = kPanelFormat;
    if (record.ElementCount > 3) {
        format = int32_t(NumberParm(Services, record, 3, 0, 255, Status));
        if (Status != 0)
            return Status;
    }
    // The fourth parameter is read so that its faults show; it carries nothing.
    if (record.ElementCount > 4 && (BytesParm(Services, record, 4, Status), Status != 0))
        return Status;
    const QByteArray data = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    return Services.PostToHost(data, caption, commandText, format);
}

int32_t ExecPostFormat(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    const int32_t format =
        record.ElementCount > 2 ? int32_t(NumberParm(Services, record, 2, 0, 255, Status)) : kUnchangedFormat;
    if (Status != 0)
        return Status;
    const QByteArray data = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    clsFormatter& formatter = Services.Formatter();
    formatter.setConversionFormat(format);
    QByteArray text;
    formatter.Format(data, text, int32_t(data.size()));
    return Services.EmitBytes(text, record, Status);
}

int32_t ExecPostImage(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotExpression(record, Status) || !Services.CheckParmCount(2, 3, record, Status))
        return Status;
    const QByteArray data = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const QByteArray caption = record.ElementCount > 2 ? BytesParm(Services, record, 2, Status) : QByteArray();
    if (Status != 0)
        return Status;
    return Services.PostToHost(data, QString(), caption, kPictureFormat);
}

int32_t ExecPostRaw(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 256, record, Status))
        return Status;
    QByteArray data;
    for (int32_t n = 1; n < record.ElementCount; ++n) {
        const QByteArray part = BytesParm(Services, record, n, Status);
        if (Status != 0)
            return Status;
        if (int64_t(data.size()) + part.size() > MaxBlockLength)
            return ErrorAt(Services, record.Elements[n], ErrMemoryAllocation);
        data += part;
    }
    return Services.PostToHost(data, QString(), QByteArray(), kPlainTextFormat);
}

} // namespace script::commands
