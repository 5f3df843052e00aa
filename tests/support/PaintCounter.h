#pragma once
#include <memory>

class BView;
class QObject;

namespace kt {

// Counts the paint events a view's widget receives while the counter lives, so a test can
// tell a view that draws once from one that keeps asking to be drawn again.
class PaintCounter {
public:
    explicit PaintCounter(BView* view);
    ~PaintCounter();
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int Count() const;
    void Reset();

private:
    class Filter;
    std::unique_ptr<Filter> fFilter;
};

// Runs the loop until idle `rounds` times over: long enough for a view that schedules a
// paint from its own paint to show it many times.
void IdleFor(int rounds);

} // namespace kt
