#pragma once
// The question filter of a run that nobody may be watching, on while the
// object lives.

#include "platform/QuestionFilter.h"

namespace qvtest {

class UnwatchedRun {
public:
    UnwatchedRun() { platform::ShowOnlyScriptQuestions(true); }
    ~UnwatchedRun() { platform::ShowOnlyScriptQuestions(false); }
    UnwatchedRun(const UnwatchedRun&) = delete;
    UnwatchedRun& operator=(const UnwatchedRun&) = delete;
};

} // namespace qvtest
