#include "accessory/ButtonOrder.h"

#include "accessory/AccessoryWindow.h"
#include "accessory/PragmaLines.h"
#include "accessory/UtilityBar.h"
#include "accessory/clsPragmaData.h"
#include "accessory/clsREOManager.h"
#include "accessory/clsREOObject.h"
#include "platform/MessageBox.h"

#include <QStringList>

void ButtonOrder::Move(const QString& strGroupKey, const QString& movedKey, const QString& targetKey)
{
    const clsREOManagerEntry* entry = nullptr;
    for (const auto& registered : m_manager.RegisteredObjects())
        if (registered->strGroupKey() == strGroupKey)
            entry = registered.get();
    if (!entry || !entry->objControlObject)
        return;
    UtilityBar& bar = *entry->objControlObject;
    QStringList keys;
    for (int16_t index = 1; index <= bar.ButtonCount(); ++index)
        keys.append(bar.ButtonKey(index));
    const qsizetype from = keys.indexOf(movedKey);
    const qsizetype to = keys.indexOf(targetKey);
    if (from < 0 || to < 0 || from == to)
        return;
    keys.move(from, to);
    const QString kind = entry->objReferenceREOObject->GetVerb(clsREOObject::VerbSingularLower);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        AccessoryWindow& window = *m_manager.KeyToForm(strGroupKey, keys[i]);
        const auto order = uint32_t(i + 1);
        if (window.REO_Object()->Order() == order)
            continue;
        const auto report = [&](const QString& reason) {
            platform::MsgBox(QStringLiteral("The new place of the ") + kind + QStringLiteral(" named \"") +
                                 window.PragmaObject().GetPragmaDataLogical(clsPragmaData::Name, true).toString() +
                                 QStringLiteral("\" could not be kept: ") + reason,
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        };
        QString script = window.Text();
        if (PragmaLines::RemoteUpdate(script, clsPragmaData::Order, order) != 0) {
            report(QStringLiteral("its script has a PRAGMA ORDER command without an ENDPRAGMA."));
            continue;
        }
        const bool unsaved = window.Changed();
        window.SetText(script);
        if (!unsaved && m_windows.SaveCollection(window) != 0)
            report(QStringLiteral("its script could not be saved to \"") + window.Filename() + QStringLiteral("\"."));
        window.RefreshPragma(true);
    }
}
