#pragma once
// The open editor windows, keyed by a GUID text, in the order they were added;
// new windows are numbered "Data Window n" by a counter that never goes back.

#include "editor/EditorScripts.h"
#include "editor/clsEdit.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class colEdit final : public QObject {
    Q_OBJECT
public:
    // How new windows are made; set by the window that hosts them.
    void SetWindowFactory(clsEditWindowFactory factory) { m_factory = std::move(factory); }
    // The interpreter and formatter of the windows' byte-level clipboard
    // commands; set by the composition.
    void SetScripts(std::shared_ptr<EditorScripts> scripts) { m_scripts = std::move(scripts); }
    EditorScripts* Scripts() const { return m_scripts.get(); }

    // A new window, named "Data Window n" when numbered.
    std::shared_ptr<clsEdit> CreateNewVisableEditForm(bool numbered);
    // Holds a window made elsewhere; an empty key is replaced by a new one.
    // No window raises 0x80040001; a key already held raises 457.
    std::shared_ptr<clsEdit> AddExistingForm(QString& key, EditWindow* form);

    int32_t Count() const { return int32_t(m_items.size()); }
    // 1-based, as callers count windows; out of range raises 9.
    std::shared_ptr<clsEdit> Item(int32_t index) const;
    // A key not held raises 5.
    std::shared_ptr<clsEdit> Item(const QString& key) const;

    // Closes the window without asking and drops its entry.
    void UnloadAndRemove(const std::shared_ptr<clsEdit>& item);
    // Drops the entry of a window that is closing; with markOthers, every other
    // visible window has its workspace properties changed.
    void FormIsUnloading(const EditWindow* form, bool markOthers);

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

signals:
    // After every addition and removal, with the count after it.
    void CountChanged(int32_t newCount);

private:
    std::shared_ptr<clsEdit> Add(const QString& key, std::shared_ptr<clsEdit> item);
    // Removing a key no longer held is no error; the count is announced anyway.
    void Remove(const QString& key);

    clsEditWindowFactory m_factory;
    std::shared_ptr<EditorScripts> m_scripts;
    QList<std::shared_ptr<clsEdit>> m_items;
    int32_t m_windowCounter = 0;
};
