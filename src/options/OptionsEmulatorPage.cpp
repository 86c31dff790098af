#include "options/OptionsEmulatorPage.h"

OptionsEmulatorPage::OptionsEmulatorPage(OptionsContext& context, QWidget* parent) : OptionsPage(context, parent) {}

void OptionsEmulatorPage::Fill() {}
