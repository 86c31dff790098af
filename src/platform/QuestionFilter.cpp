#include "QuestionFilter.h"

#include <cstdio>

namespace platform {
namespace {
bool& OnlyScriptQuestions()
{
    static bool only = false;
    return only;
}
} // namespace

void ShowOnlyScriptQuestions(bool only) { OnlyScriptQuestions() = only; }

bool QuestionShown(Asker asker) { return asker == Asker::Script || !OnlyScriptQuestions(); }

void SayUnasked(const QString& title, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
}

} // namespace platform
