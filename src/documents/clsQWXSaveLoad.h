#pragma once
// The format processor of XML workspace files (*.qwx): every open editor
// window with its document, names, formats, tab position, state and place.

#include "documents/SaveLoadProcessor.h"

class clsQWXSaveLoad final : public SaveLoadProcessor {
public:
    void Register(int32_t bit, clsSaveLoadCollection& collection) override;
    [[nodiscard]] int32_t OpenWorkspace(WorkspaceArea& frmMainForm, SaveLoadWindows& objEditWindows) override;
    [[nodiscard]] int32_t SaveWorkspace(WorkspaceArea& frmMainForm, SaveLoadWindows& objEditWindows) override;
};
