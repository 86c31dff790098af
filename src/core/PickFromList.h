#pragma once
// The pick-list question of the engine: one entry point, answered by the
// installed handler (the pick-list window in the program, scripted answers in tests).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace mdlGeneral {

struct PickListRequest {
    QStringList Items;
    // Selected at the start when it lies within the list.
    int32_t PreselectedIndex = -1;
    QString Prompt;
    QString Caption;
    // Shown after every item, such as "mm".
    QString Suffix;
    bool ShowCancel = false;
    bool ShowCancelAll = false;
    // A question the running script asks in its own words, not one of the program's own.
    bool AskedByScript = false;
};

// The chosen item's index from 0; -1 for Cancel, -2 for Cancel All.
using PickListHandler = std::function<int32_t(const PickListRequest&)>;

// Asks the question; an empty list answers 0 without asking, and without a
// handler nothing is chosen (-1).
int32_t PickFromList(const PickListRequest& request);

// For a run that nobody may be watching: while on, only the questions a
// script asks in its own words reach the installed handler, and nothing is
// chosen for the program's own.
void ShowOnlyScriptQuestions(bool only);

// Installs the handler and returns the one it replaces.
PickListHandler SetPickListHandler(PickListHandler handler);
bool HasPickListHandler();

} // namespace mdlGeneral
