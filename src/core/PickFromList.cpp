#include "PickFromList.h"

namespace mdlGeneral {

namespace {
PickListHandler& Handler()
{
    static PickListHandler handler;
    return handler;
}
} // namespace

int32_t PickFromList(const PickListRequest& request)
{
    if (request.Items.isEmpty())
        return 0;
    return Handler() ? Handler()(request) : -1;
}

PickListHandler ScriptQuestionsOnly(PickListHandler shown)
{
    return [shown = std::move(shown)](const PickListRequest& request) {
        return request.AskedByScript ? shown(request) : -1;
    };
}

PickListHandler SetPickListHandler(PickListHandler handler)
{
    PickListHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasPickListHandler() { return bool(Handler()); }

} // namespace mdlGeneral
