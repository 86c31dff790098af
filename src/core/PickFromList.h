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

// Asks the question; an empty list answers 0 without asking. Without a
// handler, and for the program's own questions where the question filter
// holds them back, nothing is chosen (-1) and standard error says what was
// not asked.
int32_t PickFromList(const PickListRequest& request);

// Installs the handler and returns the one it replaces.
PickListHandler SetPickListHandler(PickListHandler handler);
bool HasPickListHandler();

} // namespace mdlGeneral
