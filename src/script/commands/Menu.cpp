#include "script/commands/CommandSupport.h"
#include "script/commands/PrinterCommands.h"
#include "script/commands/ScriptMenu.h"

#include "core/GeneralUtilities.h"
#include "platform/CodePage1252.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/ScriptHandler.h"
#include "script/ScriptValues.h"

namespace script::commands {
namespace {

int32_t AddItem(clsScriptCommandServices& Services, ScriptMenu& menu, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 6, record, Status))
        return Status;
    const QString caption = TextParm(Services, record, 2, Status);
    if (Status != 0)
        return Status;
    // An item added without a key is known to the menu by a new GUID; its
    // script entry has the empty key, which no item's key ever finds.
    QByteArray keyBytes;
    QString key;
    if (record.ElementCount >= 4) {
        keyBytes = BytesParm(Services, record, 3, Status);
        key = platform::FromCp1252(keyBytes);
    } else {
        key = mdlGeneral::GetGUID();
    }
    const QString under = Status == 0 && record.ElementCount >= 5 ? TextParm(Services, record, 4, Status) : QString();
    const QByteArray script =
        Status == 0 && record.ElementCount == 6 ? BytesParm(Services, record, 5, Status) : QByteArray();
    if (Status != 0)
        return Status;
    if (menu.IndexOfKey(key) != 0)
        return ErrorAt(Services, record.Elements[3], ErrInvalidKey);
    menu.Add(caption, key, menu.IndexOfKey(under));
    menu.AddScript(keyBytes, script);
    return 0;
}

// SHOW: the chosen item's script text runs with its key and caption at hand;
// the value is what it returns, else the item's key.
int32_t ShowMenu(clsScriptCommandServices& Services, ScriptMenu& menu, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 2, record, Status) || menu.Count() == 0)
        return Status;
    const int32_t chosen = platform::ShowPopupMenu(menu.Request());
    if (chosen <= 0 || chosen > menu.Count())
        return 0;
    const QByteArray key = platform::ToCp1252(menu.Key(chosen));
    QByteArray value = key;
    if (const QByteArray* script = menu.Script(key)) {
        const QList<std::pair<QString, QByteArray>> locals{
            {QStringLiteral(".MenuKey"), key},
            {QStringLiteral(".MenuCaption"), platform::ToCp1252(menu.Caption(chosen))}};
        // The script text may change the menu: nothing of it is read afterwards.
        const QByteArray body = *script;
        QByteArray returned;
        const int32_t ended = Services.CallScriptText(body, record, locals, returned);
        if (ended == StatusReturn && !returned.isEmpty())
            value = returned;
        else if (ended != 0 && ended != StatusReturn)
            return ended;
    }
    return Nested(record) ? Services.EmitBytes(value, record, Status) : 0;
}

int32_t ItemFlag(clsScriptCommandServices& Services, ScriptMenu& menu, ParsedCommand& record, int32_t& Status,
                 ScriptMenu::Flag flag)
{
    if (!Services.CheckParmCount(3, 4, record, Status))
        return Status;
    const int32_t index = menu.IndexOfKey(TextParm(Services, record, 2, Status));
    if (Status != 0)
        return Status;
    if (index == 0)
        return ErrorAt(Services, record.Elements[2], ErrInvalidKey);
    bool value = menu.FlagOf(index, flag);
    if (record.ElementCount == 4) {
        value = NumberParm(Services, record, 3, 0, MaxUnsignedValue, Status) != 0;
        if (Status != 0)
            return Status;
    }
    menu.SetFlag(index, flag, value);
    return Nested(record) ? EmitTruth(Services, value, record, Status) : 0;
}

} // namespace

int32_t ExecMenu(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 256, record, Status) ||
        !Services.CheckParmKind(2, ElementKind::Word, record, Status))
        return Status;
    ScriptMenu& menu = Services.WorkingMenu();
    const ScriptElement& word = record.Elements[1];
    const QString sub = Services.GetScriptTextUpper(word.Start, word.Length);
    if (sub == QLatin1String("ADD"))
        return AddItem(Services, menu, record, Status);
    if (sub == QLatin1String("SHOW"))
        return ShowMenu(Services, menu, record, Status);
    if (sub == QLatin1String("VISIBLE"))
        return ItemFlag(Services, menu, record, Status, ScriptMenu::Flag::Visible);
    if (sub == QLatin1String("CHECKED"))
        return ItemFlag(Services, menu, record, Status, ScriptMenu::Flag::Checked);
    if (sub == QLatin1String("ENABLE"))
        return ItemFlag(Services, menu, record, Status, ScriptMenu::Flag::Enabled);
    if (sub == QLatin1String("DEFAULT"))
        return ItemFlag(Services, menu, record, Status, ScriptMenu::Flag::Default);
    if (sub == QLatin1String("REMOVE")) {
        if (!Services.CheckParmCount(3, 3, record, Status))
            return Status;
        const QByteArray key = BytesParm(Services, record, 2, Status);
        if (Status != 0)
            return Status;
        menu.Remove(platform::FromCp1252(key));
        menu.RemoveScript(key);
        return 0;
    }
    if (sub == QLatin1String("CLEAR")) {
        if (Services.CheckParmCount(2, 2, record, Status))
            menu.Clear();
        return Status;
    }
    if (sub == QLatin1String("ICON")) {
        if (!Services.CheckParmCount(4, 4, record, Status))
            return Status;
        const int32_t index = menu.IndexOfKey(TextParm(Services, record, 2, Status));
        const QByteArray picture = Status == 0 ? BytesParm(Services, record, 3, Status) : QByteArray();
        if (Status == 0 && index != 0)
            menu.SetPicture(index, picture);
        return Status;
    }
    if (sub == QLatin1String("STYLE")) {
        if (!Services.CheckParmCount(3, 3, record, Status))
            return Status;
        const auto style = uint32_t(NumberParm(Services, record, 2, 0, MaxUnsignedValue, Status));
        if (Status == 0)
            menu.SetStyle((style & 1) != 0, (style & 2) != 0);
        return Status;
    }
    if (sub == QLatin1String("COUNT")) {
        if (!Services.CheckParmCount(2, 2, record, Status))
            return Status;
        return Services.EmitNumber(menu.Count(), record, Status);
    }
    if (sub == QLatin1String("VALIDKEY")) {
        if (!Services.CheckParmCount(3, 3, record, Status))
            return Status;
        const int32_t index = menu.IndexOfKey(TextParm(Services, record, 2, Status));
        return Status == 0 ? Services.EmitNumber(index, record, Status) : Status;
    }
    return 0;
}

} // namespace script::commands
