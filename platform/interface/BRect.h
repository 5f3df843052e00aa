/*
 * Describes a rectangle by its four edges, all of which belong to it. InsetBy, OffsetBy and
 * OffsetTo change the rectangle and return it for chaining, while the Copy forms work on a copy.
 */
#pragma once
#include "platform/interface/BPoint.h"

// An inclusive rectangle: (0,0)-(250,200) covers 251 x 201 pixels.
class BRect {
public:
    // The default is empty and not valid: right and bottom lie before left and top.
    float left = 0, top = 0, right = -1, bottom = -1;
    BRect() = default;
    BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    BRect(BPoint lt, BPoint rb) : left(lt.x), top(lt.y), right(rb.x), bottom(rb.y) {}

    void Set(float l, float t, float r, float b) { left = l; top = t; right = r; bottom = b; }
    // One less than the pixels covered: left 0 and right 250 give 250, for 251 pixels.
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool IsValid() const { return left <= right && top <= bottom; }
    BPoint LeftTop() const { return BPoint(left, top); }
    BPoint RightBottom() const { return BPoint(right, bottom); }
    BPoint LeftBottom() const { return BPoint(left, bottom); }
    BPoint RightTop() const { return BPoint(right, top); }
    bool Contains(BPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    // A shared edge counts: (0,0)-(10,10) and (10,10)-(20,20) intersect. An invalid rectangle
    // intersects nothing.
    bool Intersects(const BRect& r) const
    {
        return IsValid() && r.IsValid() && left <= r.right && r.left <= right && top <= r.bottom &&
               r.top <= bottom;
    }
    // Negative values grow the rectangle; large positive ones can make it invalid.
    BRect& InsetBy(float dx, float dy) { left += dx; top += dy; right -= dx; bottom -= dy; return *this; }
    BRect& OffsetBy(float dx, float dy) { left += dx; right += dx; top += dy; bottom += dy; return *this; }
    BRect& OffsetTo(float x, float y) { return OffsetBy(x - left, y - top); }
    BRect InsetByCopy(float dx, float dy) const { BRect r(*this); return r.InsetBy(dx, dy); }
    BRect OffsetByCopy(float dx, float dy) const { BRect r(*this); return r.OffsetBy(dx, dy); }
    BRect OffsetToCopy(float x, float y) const { BRect r(*this); return r.OffsetTo(x, y); }
    bool operator==(const BRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const BRect& o) const { return !(*this == o); }
};
