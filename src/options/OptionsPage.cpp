#include "options/OptionsPage.h"

OptionsPage::OptionsPage(OptionsContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
