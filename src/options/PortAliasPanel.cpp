#include "options/PortAliasPanel.h"

PortAliasPanel::PortAliasPanel(OptionsContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}

void PortAliasPanel::Fill() {}

void PortAliasPanel::PortChosen(int32_t) {}
