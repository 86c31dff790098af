#include "script/commands/PrinterCommands.h"

#include "documents/clsSingleStoredFileByt.h"
#include "platform/BoundedWait.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "script/HandlerSupport.h"
#include "script/LikePattern.h"
#include "script/ScriptErrors.h"
#include "script/ScriptRegExp.h"
#include "script/commands/CommandSupport.h"

#include <cmath>

namespace script::commands {
namespace {

constexpr int32_t kCollectTickMs = 10;

// The end condition of a collection and what it needs.
struct EndCondition {
    enum Kind { None, Length, SinceLast, RegTest, Equals, Like } kind = None;
    int64_t count = 0; // the length, or the silence in ms
    QByteArray expected;
    QString pattern;
};

QString CollectingText(qsizetype count) { return QStringLiteral("Collecting... %1 bytes collected.").arg(count); }

// Reads the condition word and its value; the variable of CALL has to exist.
EndCondition ReadCondition(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t& Status)
{
    EndCondition condition;
    if (record.ElementCount < 3)
        return condition;
    if (record.ElementCount < 4) {
        Status = ErrorAt(Services, record.Elements[2], ErrNotEnoughParameters);
        return condition;
    }
    const ScriptElement& wordElement = record.Elements[2];
    const QString word = wordElement.Kind == ElementKind::Word
                             ? Services.GetScriptTextUpper(wordElement.Start, wordElement.Length)
                             : TextParm(Services, record, 2, Status).toUpper();
    if (Status != 0)
        return condition;
    const ScriptElement& value = record.Elements[3];
    if (word == QLatin1String("LEN") || word == QLatin1String("SINCELAST")) {
        condition.kind = word == QLatin1String("LEN") ? EndCondition::Length : EndCondition::SinceLast;
        condition.count = int64_t(std::nearbyint(NumberParm(Services, record, 3, 0, kMaxSigned, Status)));
    } else if (word == QLatin1String("REGTEST")) {
        condition.kind = EndCondition::RegTest;
        condition.pattern = TextParm(Services, record, 3, Status);
        if (Status == 0 &&
            Services.RegularExpression().SetPattern(condition.pattern, false) != ScriptRegExp::Outcome::Done)
            Status = ErrorAt(Services, value, ErrInvalidRegularExpression);
    } else if (word == QLatin1String("EQUALS")) {
        condition.expected = BytesParm(Services, record, 3, Status);
        condition.kind = condition.expected.isEmpty() ? EndCondition::None : EndCondition::Equals;
    } else if (word == QLatin1String("LIKE")) {
        condition.kind = EndCondition::Like;
        condition.pattern = TextParm(Services, record, 3, Status);
    } else if (word == QLatin1String("CALL")) {
        QString name = value.Kind == ElementKind::Variable ? Services.GetElementText(value)
                                                           : TextParm(Services, record, 3, Status);
        if (Status != 0)
            return condition;
        if (value.Kind != ElementKind::Variable && !name.startsWith(u'@')) {
            Status = ErrorAt(Services, value, ErrInvalidVariableName);
            return condition;
        }
        if (name.startsWith(u'@'))
            name.remove(0, 1);
        QByteArray unused;
        if (!Services.ReadVariable(name, unused))
            Status = ErrorAt(Services, value, ErrVariableNotDeclared);
    } else {
        Status = ErrorAt(Services, record.Elements[2], ErrInvalidConfigurationOption);
    }
    return condition;
}

// The most bytes the next read may take.
int32_t ReadLimit(const EndCondition& condition, int64_t remaining, const clsCommuncation& connection)
{
    if (condition.kind == EndCondition::Length)
        return int32_t(qMax<int64_t>(1, remaining));
    if (condition.kind == EndCondition::Equals)
        return int32_t(condition.expected.size());
    return connection.CurrentBlockSize();
}

bool ConditionHolds(clsScriptCommandServices& Services, const EndCondition& condition, const QByteArray& collected,
                    int64_t& remaining)
{
    switch (condition.kind) {
    case EndCondition::Length:
        return remaining <= 0;
    case EndCondition::RegTest: {
        bool matched = false;
        Services.RegularExpression().Test(platform::FromCp1252(collected), matched);
        return matched;
    }
    case EndCondition::Equals:
        return collected.startsWith(condition.expected);
    case EndCondition::Like:
        // A lenient pattern is never malformed.
        return script::LikeMatch(platform::FromCp1252(collected), condition.pattern, {Qt::CaseSensitive, true})
            .value_or(false);
    case EndCondition::None:
    case EndCondition::SinceLast:
        break;
    }
    return false;
}

// Collects until the condition holds or the time is up; 0 or the status that ended it.
int32_t CollectReply(clsScriptCommandServices& Services, clsCommuncation& connection, const EndCondition& condition,
                     int32_t timeoutMs, QByteArray& collected)
{
    int64_t remaining = condition.count;
    bool anyArrived = false;
    qsizetype lastArrival = 0;
    int32_t result = 0;
    platform::BoundedWait wait(timeoutMs);
    wait.WakeEvery(kCollectTickMs);
    wait.Until([&] {
        if (Services.HostCancels()) {
            result = ErrCanceled;
            return true;
        }
        bool notTestable = false;
        QByteArray block;
        if (connection.DataAvailableToRead(notTestable) || notTestable) {
            int32_t read = 0;
            block = connection.GetDataBlockByt(read, ReadLimit(condition, remaining, connection));
        }
        const qint64 now = platform::BoundedWait::Clock().NowMs();
        bool done = false;
        if (!block.isEmpty()) {
            if (int64_t(collected.size()) + block.size() > MaxBlockLength) {
                result = ErrMemoryAllocation;
                return true;
            }
            collected += block;
            remaining -= block.size();
            anyArrived = true;
            lastArrival = now;
            done = ConditionHolds(Services, condition, collected, remaining);
            Services.ShowProgress(CollectingText(collected.size()));
        }
        if (condition.kind == EndCondition::SinceLast && anyArrived && now - lastArrival >= condition.count)
            done = true;
        if (connection.CancelPrint()) {
            result = ErrCanceled;
            return true;
        }
        return done;
    });
    return result;
}

QString MismatchText(const QByteArray& reply, const QByteArray& expected)
{
    if (reply.size() != expected.size())
        return QStringLiteral("The data returned was of the wrong length (device returned %1 bytes,%2 bytes were "
                              "expected).")
            .arg(reply.size())
            .arg(expected.size());
    for (qsizetype k = 0; k < reply.size(); ++k)
        if (reply.at(k) != expected.at(k))
            return QStringLiteral("The data was the right length but had the wrong data at byte offset %1 (%2 "
                                  "expected, %3 received).")
                .arg(k + 1)
                .arg(uint8_t(expected.at(k)))
                .arg(uint8_t(reply.at(k)));
    return {};
}

} // namespace

int32_t ExecCollect(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 4, record, Status))
        return Status;
    const auto timeoutMs = int32_t(std::nearbyint(NumberParm(Services, record, 1, 0, kMaxSigned, Status)));
    if (Status != 0)
        return Status;
    const EndCondition condition = ReadCondition(Services, record, Status);
    if (Status != 0)
        return Status;
    Services.ShowProgress(CollectingText(0));
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (!connection)
        return Status;
    QByteArray collected;
    {
        const ReplyHold hold(*connection);
        if (!Services.FlushOutput(Status))
            return Status;
        if (const int32_t result = CollectReply(Services, *connection, condition, timeoutMs, collected); result != 0)
            return result;
    }
    return Services.EmitBytes(collected, record, Status);
}

int32_t ExecCheckResultAbort(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNotSimpleMode(record, Status, false) || !Services.CheckNotExpression(record, Status) ||
        !Services.CheckParmCount(2, 3, record, Status))
        return Status;
    const QString name = platform::FromCp1252(BytesParm(Services, record, 1, Status));
    if (Status != 0)
        return Status;
    const clsSingleStoredFileByt* resource = Services.Resource(name);
    if (!resource)
        return ErrorAt(Services, record.Elements[1], ErrResourceNotFound);
    const QByteArray expected = resource->UncompressedData();
    QString message =
        record.ElementCount > 2 ? platform::FromCp1252(BytesParm(Services, record, 2, Status)) : QString();
    if (Status != 0)
        return Status;
    if (message.isEmpty())
        message =
            QStringLiteral("The script was aborted because the device replied incorrectly when asked for a response.");
    if (!Services.FlushOutput(Status))
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (!connection)
        return Status;
    QByteArray reply;
    {
        const ReplyHold hold(*connection);
        int32_t limit = -1;
        reply = connection->GetAllDataByt(limit);
    }
    const QString mismatch = MismatchText(reply, expected);
    if (mismatch.isEmpty())
        return 0;
    platform::MsgBox(message + QStringLiteral("\r\n") + mismatch, platform::MsgButtons::OK,
                     platform::MsgIcon::Critical);
    return ErrCanceled;
}

} // namespace script::commands
