#include "options/OptionsUiPage.h"

OptionsUiPage::OptionsUiPage(OptionsContext& context, QWidget* parent) : OptionsPage(context, parent) {}

void OptionsUiPage::Fill() {}
