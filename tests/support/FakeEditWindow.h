#pragma once
// An editor window without a screen, for tests of the collection of windows and
// of the code that walks it.

#include "editor/EditWindow.h"

#include <functional>

class FakeEditWindow : public EditWindow {
public:
    explicit FakeEditWindow(QString name = QString(), QString text = QString(), QList<Attachment> files = {})
        : m_name(std::move(name)),
          m_text(std::move(text)),
          m_files(std::move(files))
    {
    }

    QString DisplayName() const override { return m_name; }
    void SetDisplayName(const QString& name) override { m_name = name; }
    QString Text() const override { return m_text; }
    bool Changed() const override { return changed; }
    QList<Attachment> StoredFiles() const override { return m_files; }
    void UpdateTitlebar() override { caption = m_name; }
    bool Visible() const override { return visible; }
    bool WorkspacePropertiesChanged() const override { return workspacePropertiesChanged; }
    void SetWorkspacePropertiesChanged(bool value) override { workspacePropertiesChanged = value; }
    void ShowInWindowState() override { visible = true; }
    void Unload() override
    {
        if (onUnload)
            onUnload(*this);
    }

    bool changed = true;
    bool visible = false;
    bool workspacePropertiesChanged = false;
    QString caption;
    // What the window's unload handler does; a real window tells its collection.
    std::function<void(FakeEditWindow&)> onUnload;

private:
    QString m_name, m_text;
    QList<Attachment> m_files;
};
