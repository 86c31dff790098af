#include "InputBox.h"

namespace platform {
namespace {
InputBoxHandler& Handler()
{
    static InputBoxHandler handler;
    return handler;
}
} // namespace

QString InputBox(const InputBoxRequest& request) { return Handler() ? Handler()(request) : QString(); }

InputBoxHandler SetInputBoxHandler(InputBoxHandler handler)
{
    InputBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasInputBoxHandler() { return bool(Handler()); }

} // namespace platform
