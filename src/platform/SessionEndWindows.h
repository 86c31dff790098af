#pragma once
// The windows' side of the end of a session: questions nobody may answer are
// taken down, and the desktop session manager's request to keep the data is
// followed as a signal's is.

#include <functional>

namespace platform {

class SessionEndSequence;

// Closes every open modal window, the innermost first, each as its close
// button would (the cautious answer).
void CloseOpenQuestions();

// When the session manager asks the program to keep its data, the sequence
// keeps the unsaved work; ask() runs only when the manager allows questions,
// and its false cancels the end of the session.
void FollowSessionManager(SessionEndSequence& sequence, std::function<bool()> ask);

} // namespace platform
