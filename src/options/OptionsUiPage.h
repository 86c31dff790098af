#pragma once
// The UI Options page: editor, tab, panel and return-data choices and the display font.

#include "options/OptionsPage.h"

class OptionsUiPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsUiPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;
};
