#include "WorkScope.h"

#include "clsGlobalObjects.h"
#include "clsMainWindowServices.h"

std::unique_ptr<WorkScope> BeginWork(WorkKind kind, std::function<void()> stop)
{
    clsMainWindowServices* window = Globals() ? Globals()->objMainWindow : nullptr;
    return window ? window->BeginWork(kind, std::move(stop)) : std::make_unique<WorkScope>();
}
