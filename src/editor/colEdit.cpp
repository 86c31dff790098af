#include "editor/colEdit.h"

#include "core/GeneralUtilities.h"
#include "core/RaisedError.h"

#include <algorithm>

namespace {

constexpr int32_t kNoForm = int32_t(0x80040001);
constexpr int32_t kKeyInUse = 457;

} // namespace

std::shared_ptr<clsEdit> colEdit::CreateNewVisableEditForm(bool numbered)
{
    if (!m_factory)
        throw RaisedError(RuntimeError::ObjectRequired, QStringLiteral("colEdit:CreateNewVisableEditForm"),
                          QStringLiteral("Object required"));
    const QString key = mdlGeneral::GetGUID();
    auto item = std::make_shared<clsEdit>();
    item->CreateNew(m_factory);
    Add(key, item);
    if (numbered) {
        ++m_windowCounter;
        item->EditForm()->SetDisplayName(QStringLiteral("Data Window %1").arg(m_windowCounter));
    }
    item->EditForm()->UpdateTitlebar();
    return item;
}

std::shared_ptr<clsEdit> colEdit::AddExistingForm(QString& key, EditWindow* form)
{
    if (!form)
        throw RaisedError(kNoForm, QStringLiteral("colEdit:AddExistingForm"),
                          QStringLiteral("Form to add is nothing."));
    if (!key.isEmpty() && std::ranges::any_of(m_items, [&](const auto& item) { return item->strGUID == key; }))
        throw RaisedError(kKeyInUse, QStringLiteral("colEdit:AddExistingForm"),
                          QStringLiteral("This key is already associated with an element of this collection"));
    auto item = std::make_shared<clsEdit>();
    item->SetEditForm(form);
    if (key.isEmpty())
        key = mdlGeneral::GetGUID();
    return Add(key, std::move(item));
}

std::shared_ptr<clsEdit> colEdit::Add(const QString& key, std::shared_ptr<clsEdit> item)
{
    item->strGUID = key;
    m_items.append(item);
    emit CountChanged(Count());
    return item;
}

std::shared_ptr<clsEdit> colEdit::Item(int32_t index) const
{
    if (index < 1 || index > Count())
        throw RaisedError(RuntimeError::SubscriptOutOfRange, QStringLiteral("colEdit:Item"),
                          QStringLiteral("Subscript out of range"));
    return m_items.at(index - 1);
}

std::shared_ptr<clsEdit> colEdit::Item(const QString& key) const
{
    for (const auto& item : m_items)
        if (item->strGUID == key)
            return item;
    throw RaisedError(RuntimeError::InvalidProcedureCall, QStringLiteral("colEdit:Item"),
                      QStringLiteral("Invalid procedure call or argument"));
}

void colEdit::UnloadAndRemove(const std::shared_ptr<clsEdit>& item)
{
    // Held here: the window's own unload handler drops the collection's reference.
    const std::shared_ptr<clsEdit> keep = item;
    if (EditWindow* form = keep->EditForm())
        form->Unload();
    Remove(keep->strGUID);
}

void colEdit::FormIsUnloading(const EditWindow* form, bool markOthers)
{
    const QList<std::shared_ptr<clsEdit>> entries = m_items;
    for (const auto& entry : entries) {
        EditWindow* window = entry->EditForm();
        if (window == form) {
            entry->ReleaseForm();
            Remove(entry->strGUID);
        } else if (markOthers && window && window->Visible()) {
            window->SetWorkspacePropertiesChanged(true);
        }
    }
}

void colEdit::Remove(const QString& key)
{
    m_items.removeIf([&](const auto& item) { return item->strGUID == key; });
    emit CountChanged(Count());
}
