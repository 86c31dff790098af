#include "PickFromList.h"

namespace mdlGeneral {

namespace {
PickListHandler& Handler()
{
    static PickListHandler handler;
    return handler;
}

bool& OnlyScriptQuestions()
{
    static bool only = false;
    return only;
}
} // namespace

int32_t PickFromList(const PickListRequest& request)
{
    if (request.Items.isEmpty())
        return 0;
    return Handler() && (request.AskedByScript || !OnlyScriptQuestions()) ? Handler()(request) : -1;
}

void ShowOnlyScriptQuestions(bool only) { OnlyScriptQuestions() = only; }

PickListHandler SetPickListHandler(PickListHandler handler)
{
    PickListHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasPickListHandler() { return bool(Handler()); }

} // namespace mdlGeneral
