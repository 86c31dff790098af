#pragma once
// The Printer Setup page: the printer profile, its width and its picture.

#include "options/OptionsPage.h"

class OptionsPrinterSetupPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsPrinterSetupPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;
};
