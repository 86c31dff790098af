#pragma once
// The Emulator page: the emulated printer's profile, memory, paper width and the
// emulator window's highlight.

#include "options/OptionsPage.h"

class OptionsEmulatorPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsEmulatorPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;
};
