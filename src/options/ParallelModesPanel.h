#pragma once
// The parallel frame of the Port Setup page: the negotiation modes used for
// writing and reading, the forced negotiation, and the test of the modes.

#include "options/ParallelModeRules.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
struct OptionsContext;

class ParallelModesPanel final : public QWidget {
    Q_OBJECT
public:
    explicit ParallelModesPanel(OptionsContext& context, QWidget* parent = nullptr);

    // Sets the mode check boxes from the communication settings; an EPP or ECP
    // group asked in part is stored whole.
    void ShowParallelModes();
    // Reopens the parallel transmit port with the masks and tells in lblMessage what it got.
    void TestParallelNegotiation();

    QGroupBox* fraWrite;
    QGroupBox* fraRead;
    QCheckBox* chkCent;
    QCheckBox* chkIEEECompat;
    QCheckBox* chkNibble;
    QCheckBox* chkChanNibble;
    QCheckBox* chkByte;
    QCheckBox* chkEPP;
    QCheckBox* chkECP;
    QCheckBox* chkForceNeg;
    QLabel* lblMessage;

private:
    void ModeBoxClicked(ParallelModeRules::Box box, bool ticked);
    void chkForceNeg_Click(bool ticked);
    void StoreMasks(ParallelModeRules::Masks masks);

    OptionsContext& m_context;
    // In the order of ParallelModeRules::Box.
    std::array<QCheckBox*, ParallelModeRules::BoxCount> m_boxes;
};
