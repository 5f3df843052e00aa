#pragma once
#include <cmath>

#include "platform/interface/BPoint.h"
#include "platform/interface/BRect.h"

// Where a secondary window with its own fixed frame goes when opened from the main
// window's frame: its left-top corner at (trunc(R.right / 2) - trunc(w) / 2,
// trunc(R.bottom / 2) - trunc(h) / 2), the halves of whole numbers rounded toward zero.
inline BPoint PlaceFromMainFrame(BRect mainFrame, BRect ownFrame)
{
    const long w = long(std::trunc(ownFrame.Width()));
    const long h = long(std::trunc(ownFrame.Height()));
    return BPoint(float(long(std::trunc(mainFrame.right / 2)) - w / 2),
                  float(long(std::trunc(mainFrame.bottom / 2)) - h / 2));
}
