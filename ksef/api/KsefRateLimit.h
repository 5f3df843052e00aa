#pragma once
#include <cstdint>
#include <deque>
#include <vector>

// How often one kind of call may go to KSeF: at most so many in any second, minute and hour
// (a rolling window, as KSeF counts them). The client keeps to it, so it never makes KSeF
// block it; calls made before (by an earlier run) count too.
class KsefRateLimit {
public:
    struct Limits {
        int perSecond, perMinute, perHour;
    };
    // Export of invoices and its status, per the Ministry's table of limits.
    static constexpr Limits kExport{8, 16, 20};
    static constexpr Limits kExportStatus{10, 60, 600};

    // earlier: times (milliseconds since 1970) of calls already made.
    explicit KsefRateLimit(Limits limits, const std::vector<long long>& earlier = {});

    // How long to wait from nowMs before the next call may go (0: at once).
    long long WaitMs(long long nowMs) const;
    // A call goes now.
    void Record(long long nowMs);
    // The calls of the last hour, oldest first, for keeping.
    std::vector<long long> Recent(long long nowMs) const;

private:
    Limits fLimits;
    std::deque<long long> fCalls; // oldest first
};
