/*
 * Holds a pair of float coordinates; adding or subtracting makes a new point and leaves both
 * operands alone.
 */
#pragma once

class BPoint {
public:
    float x = 0, y = 0;
    BPoint() = default;
    BPoint(float px, float py) : x(px), y(py) {}
    void Set(float px, float py) { x = px; y = py; }
    BPoint operator+(const BPoint& o) const { return BPoint(x + o.x, y + o.y); }
    BPoint operator-(const BPoint& o) const { return BPoint(x - o.x, y - o.y); }
    /* Compares exactly, with no tolerance for rounding. */
    bool operator==(const BPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const BPoint& o) const { return !(*this == o); }
};
