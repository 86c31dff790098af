#include "options/OptionsPrinterSetupPage.h"

OptionsPrinterSetupPage::OptionsPrinterSetupPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent)
{
}

void OptionsPrinterSetupPage::Fill() {}
