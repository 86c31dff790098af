#pragma once
// Puts parameters back to the printer's factory or customer defaults, or to the
// value the chosen parameter set gives.

#include "ParameterReader.h"
#include "ParameterSession.h"

#include <QList>

class ParameterDefaults {
public:
    explicit ParameterDefaults(ParameterSession& session) : m_session(session), m_reader(session) {}

    // The items of the defaults menu, in its order.
    enum Item : int32_t { FactoryOne = 0, FactoryAll, CustomerOne, CustomerAll, SetOne };

    struct Outcome {
        // Shown in order; a report with the colour Keep changes the text only.
        QList<StatusReport> Reports;
        // The values shown are to be refreshed.
        bool Refresh = false;
    };
    // Whether Set to Default offers the menu instead of acting itself.
    bool OffersMenu() const { return m_session.Mode() == ParameterMode::Pvs; }
    // Set to Default outside PVS mode: the parameter takes its value from the
    // set at that position of the set chooser (-1: none chosen).
    Outcome SetToDefault(int32_t number, qsizetype setIndex);
    Outcome MenuItem(Item item, int32_t number, qsizetype setIndex);

private:
    Outcome FromSet(int32_t number, qsizetype setIndex, bool report);

    ParameterSession& m_session;
    ParameterReader m_reader;
};
