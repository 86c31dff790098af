#pragma once
// The one filter between a question and the person it would ask. A run that
// nobody may be watching (a command-line run) puts to a person only what a
// script asks in its own words: each of the program's own questions, and each
// window of its own that would wait for a person, is answered there without
// one, with the answer that stops or refuses, and said on standard error.

#include <QString>

#include <functional>
#include <utility>

namespace platform {

// Whose words a question is.
enum class Asker { Program, Script };

// Switched on for a run that nobody may be watching.
void ShowOnlyScriptQuestions(bool only);
// Whether what the asker asks may be put to a person.
[[nodiscard]] bool QuestionShown(Asker asker);
// The lines on standard error in place of a question put to nobody: its
// title and text, or its text alone (a failure's record).
void SayUnasked(const QString& title, const QString& text);
void SayUnasked(const QString& text);
// Told everything said so from here on, as it was written (without the last
// line end); an empty function stops telling.
void WatchUnasked(std::function<void(const QString& said)> watch);

// A kind of question: the installed handler that answers it (a window in the
// program, scripted answers in tests), and the answer taken when there is no
// handler or the filter holds the question back, which also says on standard
// error what was not asked.
template <typename Request, typename Answer> class FilteredQuestion {
public:
    using Handler = std::function<Answer(const Request&)>;
    using Unasked = Answer (*)(const Request&);

    explicit FilteredQuestion(Unasked unasked) : m_unasked(unasked) {}

    Answer Ask(const Request& request, Asker asker) const
    {
        return m_handler && QuestionShown(asker) ? m_handler(request) : m_unasked(request);
    }
    // Installs the handler and returns the one it replaces.
    Handler Install(Handler handler) { return std::exchange(m_handler, std::move(handler)); }
    [[nodiscard]] bool HasHandler() const { return bool(m_handler); }

private:
    Handler m_handler;
    Unasked m_unasked;
};

} // namespace platform
