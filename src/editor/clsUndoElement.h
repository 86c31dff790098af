#pragma once
// One recorded undo step: the changed middle of the text before and after,
// with the selections around the change.

#include <QDateTime>
#include <QString>

#include <cstdint>

struct clsUndoElement {
    QString TextBlock_BeforeChange;
    QString TextBlock_AfterChange;
    int32_t MatchingCharsFromLeft = 0;
    // Counted within what follows the common prefix.
    int32_t MatchingCharsFromRight = 0;
    int32_t SelStart_BeforeChange = 0;
    int32_t SelLength_BeforeChange = 0;
    int32_t SelStart_AfterChange = 0;
    int32_t SelLength_AfterChange = 0;
    int32_t FirstVisibleLine = 0;
    QDateTime time;
};
