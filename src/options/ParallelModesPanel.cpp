#include "options/ParallelModesPanel.h"

ParallelModesPanel::ParallelModesPanel(OptionsContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
}

void ParallelModesPanel::ShowParallelModes() {}
