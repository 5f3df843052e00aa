/*
 * Tests a remembered window pointer, possibly stale, before handing it out.
 */
#include "app/WindowSlot.h"

#include "platform/app/BApplication.h"
#include "platform/interface/BWindow.h"

WindowSlot::WindowSlot(const char* viewName) : fViewName(viewName) {}

bool WindowSlot::IsOpen() const
{
    // FindView dereferences the window, so it comes last; it also rejects another kind of window
    // at a reused address.
    return fWindow != nullptr && be_app != nullptr && be_app->IsLiveWindow(fWindow) &&
           fWindow->FindView(fViewName) != nullptr;
}

BWindow* WindowSlot::Window() const
{
    return IsOpen() ? fWindow : nullptr;
}
