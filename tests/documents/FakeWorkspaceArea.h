#pragma once
// The main window's document area as a workspace sees it, kept in maps by window.

#include "FakeSaveLoadForm.h"
#include "documents/WorkspaceArea.h"

#include <map>

class FakeWorkspaceArea final : public WorkspaceArea {
public:
    QString Filename() const override { return filename; }
    void SetFilename(const QString& name) override { filename = name; }
    SaveLoadRegistration objWorkspaceSaveFormat() const override { return format; }
    void SetObjWorkspaceSaveFormat(SaveLoadRegistration registration) override { format = std::move(registration); }
    const SaveLoadForm* ActiveForm() const override { return active; }
    int32_t FormWindowState(const SaveLoadForm& form) const override { return Get(states, form); }
    void SetFormWindowState(SaveLoadForm& form, int32_t state) override { states[&form] = state; }
    Placement FormPlacement(const SaveLoadForm& form) const override { return Get(places, form); }
    void SetFormPlacement(SaveLoadForm& form, const Placement& placement) override { places[&form] = placement; }
    int32_t TabIndex(const SaveLoadForm& form) const override { return Get(tabs, form); }
    void RevealInMain(SaveLoadForm& form) override { active = &form; }
    bool WorkspacePropertiesChanged(const SaveLoadForm& form) const override { return Get(changed, form); }
    void SetWorkspacePropertiesChanged(SaveLoadForm& form, bool value) override { changed[&form] = value; }
    void UnloadAndRemove(SaveLoadForm& form) override
    {
        windows->open.removeOne(&form);
        ++closed;
    }

    template <typename T> static T Get(const std::map<const SaveLoadForm*, T>& map, const SaveLoadForm& form)
    {
        const auto found = map.find(&form);
        return found == map.end() ? T{} : found->second;
    }

    FakeWindows* windows = nullptr;
    QString filename;
    SaveLoadRegistration format;
    const SaveLoadForm* active = nullptr;
    std::map<const SaveLoadForm*, int32_t> states, tabs;
    std::map<const SaveLoadForm*, Placement> places;
    std::map<const SaveLoadForm*, bool> changed;
    int closed = 0;
};
