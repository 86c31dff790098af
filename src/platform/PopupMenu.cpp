#include "PopupMenu.h"

namespace platform {
namespace {
PopupMenuHandler& Handler()
{
    static PopupMenuHandler handler;
    return handler;
}
} // namespace

int32_t ShowPopupMenu(const PopupMenuRequest& request) { return Handler() ? Handler()(request) : 0; }

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler)
{
    PopupMenuHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasPopupMenuHandler() { return bool(Handler()); }

} // namespace platform
