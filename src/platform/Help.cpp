#include "Help.h"

namespace platform {
namespace {
HelpHandler& Handler()
{
    static HelpHandler handler;
    return handler;
}
} // namespace

void ShowHelpTopic(int32_t context)
{
    if (Handler())
        Handler()(context);
}

HelpHandler SetHelpHandler(HelpHandler handler)
{
    HelpHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

} // namespace platform
