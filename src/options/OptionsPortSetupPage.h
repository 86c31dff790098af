#pragma once
// The Port Setup page: the transmit port list with the port aliases, the serial line and
// network settings of the chosen port, and the panels for parallel modes, advanced
// communication options and aliases.

#include "options/OptionsPage.h"

class CommOptionsPanel;
class ParallelModesPanel;
class PortAliasPanel;

class OptionsPortSetupPage final : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsPortSetupPage(OptionsContext& context, QWidget* parent = nullptr);

    void Fill() override;
    void Shown(int previousTab) override;

    ParallelModesPanel* parallelModes;
    CommOptionsPanel* commOptions;
    PortAliasPanel* aliases;

signals:
    // The alias script opens in an editor window: the Options window hides.
    void HideOptionsRequested();
};
