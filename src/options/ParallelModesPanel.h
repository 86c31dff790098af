#pragma once
// The parallel port modes of the Port Setup page: the negotiation modes used for
// writing and reading, the forced negotiation, and the test of a mode.

#include <QWidget>

struct OptionsContext;

class ParallelModesPanel final : public QWidget {
    Q_OBJECT
public:
    explicit ParallelModesPanel(OptionsContext& context, QWidget* parent = nullptr);

    // Sets the mode check boxes from the communication settings.
    void ShowParallelModes();

private:
    OptionsContext& m_context;
};
