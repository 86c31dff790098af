#include "PickFromList.h"

#include "platform/QuestionFilter.h"

#include <cstdio>

namespace mdlGeneral {

namespace {
int32_t Unasked(const PickListRequest& request)
{
    platform::SayUnasked(request.Caption, request.Prompt);
    for (const QString& item : request.Items)
        std::fprintf(stderr, "  %s%s\n", qUtf8Printable(item), qUtf8Printable(request.Suffix));
    std::fprintf(stderr, "Nothing was chosen.\n");
    return -1;
}

platform::FilteredQuestion<PickListRequest, int32_t>& Question()
{
    static platform::FilteredQuestion<PickListRequest, int32_t> question(&Unasked);
    return question;
}
} // namespace

int32_t PickFromList(const PickListRequest& request)
{
    if (request.Items.isEmpty())
        return 0;
    return Question().Ask(request, request.AskedByScript ? platform::Asker::Script : platform::Asker::Program);
}

PickListHandler SetPickListHandler(PickListHandler handler) { return Question().Install(std::move(handler)); }

bool HasPickListHandler() { return Question().HasHandler(); }

} // namespace mdlGeneral
