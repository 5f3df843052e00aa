/*
 * Works out how long a call must wait to stay within three rolling windows. WaitMs() only
 * calculates; the caller reports a call with Record(). Both rely on fCalls being sorted, which the
 * constructor and Record() see to.
 */
#include "ksef/api/KsefRateLimit.h"

#include <algorithm>

namespace {
constexpr long long kHourMs = 3600 * 1000;
} // namespace

KsefRateLimit::KsefRateLimit(Limits limits, const std::vector<long long>& earlier) : fLimits(limits)
{
    std::vector<long long> sorted = earlier;
    std::sort(sorted.begin(), sorted.end());
    fCalls.assign(sorted.begin(), sorted.end());
}

long long KsefRateLimit::WaitMs(long long nowMs) const
{
    long long wait = 0;
    const struct {
        int limit;
        long long windowMs;
    } windows[] = {{fLimits.perSecond, 1000}, {fLimits.perMinute, 60 * 1000}, {fLimits.perHour, kHourMs}};
    for (const auto& window : windows) {
        // The calls inside the window ending now; when there are `limit` of them, the next
        // may go once the oldest that must leave has left.
        const long long since = nowMs - window.windowMs;
        auto first = std::upper_bound(fCalls.begin(), fCalls.end(), since);
        const long long inside = fCalls.end() - first;
        if (inside < window.limit)
            continue;
        // With a limit of 8 a second, eight calls at 5000 and now at 5300, the oldest must leave:
        // 5000 + 1000 - 5300 + 1 gives 701 ms.
        const long long leaving = *(first + (inside - window.limit));
        wait = std::max(wait, leaving + window.windowMs - nowMs + 1);
    }
    return wait;
}

void KsefRateLimit::Record(long long nowMs)
{
    while (!fCalls.empty() && fCalls.front() <= nowMs - kHourMs)
        fCalls.pop_front();
    // If the clock has gone back, the last time is repeated, since the binary search in WaitMs()
    // needs ascending times.
    fCalls.push_back(std::max(nowMs, fCalls.empty() ? nowMs : fCalls.back()));
}

std::vector<long long> KsefRateLimit::Recent(long long nowMs) const
{
    std::vector<long long> recent;
    for (long long call : fCalls)
        if (call > nowMs - kHourMs)
            recent.push_back(call);
    return recent;
}
