#include "QuestionFilter.h"

#include <cstdio>

namespace platform {
namespace {
bool& OnlyScriptQuestions()
{
    static bool only = false;
    return only;
}

std::function<void(const QString&)>& Watch()
{
    static std::function<void(const QString&)> watch;
    return watch;
}
} // namespace

void ShowOnlyScriptQuestions(bool only) { OnlyScriptQuestions() = only; }

bool QuestionShown(Asker asker) { return asker == Asker::Script || !OnlyScriptQuestions(); }

void SayUnasked(const QString& title, const QString& text) { SayUnasked(title + QStringLiteral(": ") + text); }

void SayUnasked(const QString& text)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    if (Watch())
        Watch()(text);
}

void WatchUnasked(std::function<void(const QString& said)> watch) { Watch() = std::move(watch); }

} // namespace platform
