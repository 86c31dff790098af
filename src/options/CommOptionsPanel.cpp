#include "options/CommOptionsPanel.h"

CommOptionsPanel::CommOptionsPanel(OptionsContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}

void CommOptionsPanel::LoadCommOptions() {}

void CommOptionsPanel::Clear() {}
