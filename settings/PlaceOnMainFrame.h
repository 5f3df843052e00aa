#pragma once
#include "platform/app/SupportDefs.h"
#include "platform/interface/BRect.h"
#include "platform/interface/BWindow.h"

// Moves a settings window so that its left-top corner is at
// (trunc(R.right / 2) - trunc(w) / 2, trunc(R.bottom / 2) - trunc(h) / 2), w and h
// being the window's own fixed size and R the main window's frame.
inline void PlaceOnMainFrame(BWindow* window, BRect mainFrame)
{
    const BRect own = window->Frame();
    window->MoveTo(float(int32(mainFrame.right / 2) - int32(own.Width()) / 2),
                   float(int32(mainFrame.bottom / 2) - int32(own.Height()) / 2));
}
