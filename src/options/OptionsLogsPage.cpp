#include "options/OptionsLogsPage.h"

OptionsLogsPage::OptionsLogsPage(OptionsContext& context, QWidget* parent) : OptionsPage(context, parent) {}

void OptionsLogsPage::Fill() {}
