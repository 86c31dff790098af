#include "options/OptionsGeneralPage.h"

OptionsGeneralPage::OptionsGeneralPage(OptionsContext& context, QWidget* parent) : OptionsPage(context, parent) {}

void OptionsGeneralPage::Fill() {}
