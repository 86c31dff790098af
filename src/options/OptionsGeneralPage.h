#pragma once
// The General page: how the program finds, opens and polls ports, which port kinds the
// ports toolbar lists, and the settings migration.

#include "options/OptionsPage.h"

class OptionsGeneralPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsGeneralPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;
};
