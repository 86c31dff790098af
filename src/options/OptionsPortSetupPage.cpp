#include "options/OptionsPortSetupPage.h"

#include "options/CommOptionsPanel.h"
#include "options/ParallelModesPanel.h"
#include "options/PortAliasPanel.h"

#include <QVBoxLayout>

OptionsPortSetupPage::OptionsPortSetupPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent),
      parallelModes(new ParallelModesPanel(context)),
      commOptions(new CommOptionsPanel(context)),
      aliases(new PortAliasPanel(context))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(parallelModes);
    layout->addWidget(commOptions);
    layout->addWidget(aliases);
    connect(aliases, &PortAliasPanel::HideOptionsRequested, this, &OptionsPortSetupPage::HideOptionsRequested);
}

void OptionsPortSetupPage::Fill()
{
    parallelModes->ShowParallelModes();
    commOptions->Clear();
    aliases->Fill();
}

void OptionsPortSetupPage::Shown(int) {}
