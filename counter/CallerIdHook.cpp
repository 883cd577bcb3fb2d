/*
 * Holds one process-wide factory in a function-local static; without one set, CreateCallerIdHook
 * returns null.
 */
#include "counter/CallerIdHook.h"

namespace {
CallerIdHookFactory &factory()
{
    static CallerIdHookFactory f;
    return f;
}
} // namespace

void SetCallerIdHookFactory(CallerIdHookFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<CallerIdHook> CreateCallerIdHook(QWidget *mainWindow)
{
    return factory() ? factory()(mainWindow) : nullptr;
}
