#pragma once
// Message boxes of the engine: one entry point, answered by the installed
// handler (the real dialog in the program, scripted answers in tests).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace platform {

// YesNoCancelToAll and ScriptError are the program's own boxes (MsgBoxToAll, ScriptErrorBox).
enum class MsgButtons {
    OK,
    OKCancel,
    AbortRetryIgnore,
    YesNoCancel,
    YesNo,
    RetryCancel,
    YesNoCancelToAll,
    ScriptError
};
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// Answers keep their stored numbers: callers and peers compare them.
enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };
// A handler's answers for Yes to All and No to All; MsgBoxToAll turns them into
// vbYes or vbNo with its "to All" flag, so they never reach a caller.
enum MsgToAllAnswer : int { vbYesToAll = 106, vbNoToAll = 107 };

// What the script error box shows below its message.
struct ScriptErrorView {
    QString scriptText; // line breaks as CR LF
    QString callStack;
    // The failing text, counted in scriptText with a line break as two characters.
    int32_t selStart = 0;
    int32_t selLength = 0;
    // Reveal In Script is offered.
    bool revealOption = false;
};

// No Help button.
inline constexpr int32_t kNoHelp = -1;

struct MessageRequest {
    QString text;
    // Shown below the message, in smaller print; empty for none.
    QString detail;
    // Shown one a line in a list of a few lines' height that scrolls, so that
    // the box fits the screen however many there are; empty for none.
    QStringList items;
    QString title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    // The button that Enter presses, counted from 0 in the order the buttons stand.
    int32_t defaultButton = 0;
    // The help topic of a Help button that leaves the box open; kNoHelp for none.
    int32_t helpContext = kNoHelp;
    // Only for MsgButtons::ScriptError.
    ScriptErrorView script;
    // A question the running script asks in its own words, not one of the
    // program's own questions or failures.
    bool askedByScript = false;
};

using MessageBoxHandler = std::function<int(const MessageRequest&)>;

// Shows the message and returns the answer. Without a handler, and for the
// program's own messages where the question filter holds them back, the
// message goes to standard error and the most cautious answer is taken
// (Cancel, Abort or No; OK where it is the only button), so that a run nobody
// watches never waits.
int MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
           const QString& title = QString(), int32_t helpContext = kNoHelp);
// The same for a request filled in by the caller; a question of a script
// keeps its title as given, empty or not.
int MsgBox(const MessageRequest& request);

// A box described by a script's style number: the buttons in its low four
// bits (0 to 5; any other value shows OK alone), the icon in the next four
// (16 stop, 32 question, 48 exclamation, 64 information) and the default
// button in the four above (0 to 3, the first when the box has fewer).
MessageRequest RequestFromStyle(uint32_t style);
// Asks with the box of the style number, under the title as it is, empty or not.
int MsgBoxStyled(const QString& text, uint32_t style, const QString& title);
// The same for a question the running script asks in its own words.
int ScriptMsgBox(const QString& text, uint32_t style, const QString& title);

// Asks with Yes, No, Cancel, Yes to All and No to All. Answers vbYes, vbNo or
// vbCancel; allPicked tells whether the answer came from a "to All" button.
int MsgBoxToAll(const QString& text, const QString& title, bool& allPicked);

// The script runtime error box, with a Help button for the topic of
// helpContext. Answers vbOK, or vbYes for Reveal In Script.
int ScriptErrorBox(const QString& text, const QString& title, const ScriptErrorView& script,
                   int32_t helpContext = kNoHelp);

// The answer that stops or refuses (Cancel, Abort or No; OK where it is the only button).
int MostCautiousAnswer(MsgButtons buttons);
// What a box nobody can answer does: the message goes to standard error and
// the most cautious answer is taken.
int AnswerWithoutWindow(const MessageRequest& request);

// Whether the program's own questions reach a handler (a window, or a test's
// answers): one is installed, and the filter of a run that nobody may be
// watching (QuestionFilter.h) lets them through.
bool ProgramQuestionsShown();

// Installs the handler and returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
bool HasMessageBoxHandler();

// The caption used when a caller gives none: the running program's name.
QString ProgramTitle();
void SetProgramTitle(const QString& title);

} // namespace platform
