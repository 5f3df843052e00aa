// KSeF's times (zones, Polish time, months) and the client's own keeping of KSeF's limits.
#include <gtest/gtest.h>

#include "ksef/api/KsefRateLimit.h"
#include "ksef/api/KsefTime.h"

namespace {

TEST(KsefTime, ReadsKsefsTimesWithAndWithoutAZone)
{
    const struct {
        const char* text;
        bool ok;
        const char* utc;
    } cases[] = {
        {"2025-09-11T11:40:40.266578+00:00", true, "2025-09-11T11:40:40.266578+00:00"},
        {"2025-09-11T11:40:40Z", true, "2025-09-11T11:40:40.000000+00:00"},
        {"2025-09-11T13:40:40.5+02:00", true, "2025-09-11T11:40:40.500000+00:00"},
        {"2026-01-01T00:30:00-01:00", true, "2026-01-01T01:30:00.000000+00:00"},
        // Without a zone: Polish time, winter and summer.
        {"2026-02-01T00:00:00", true, "2026-01-31T23:00:00.000000+00:00"},
        {"2026-07-01T00:00:00", true, "2026-06-30T22:00:00.000000+00:00"},
        // The last Sunday of March and of October, either side of the change.
        {"2026-03-29T01:59:00", true, "2026-03-29T00:59:00.000000+00:00"},
        {"2026-03-29T03:01:00", true, "2026-03-29T01:01:00.000000+00:00"},
        {"2026-10-25T04:00:00", true, "2026-10-25T03:00:00.000000+00:00"},
        {"2026-02-30T00:00:00Z", false, ""},
        {"2026-02-01", false, ""},
        {"2026-02-01T00:00:00+0100", false, ""},
        {"2026-02-01T00:00:00.Z", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        int64_t micros = 0;
        EXPECT_EQ(KsefTime::Parse(c.text, &micros), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(KsefTime::Format(micros), c.utc) << c.text;
        }
    }
}

TEST(KsefTime, MonthsLaterKeepTheDayWhereTheMonthHasIt)
{
    const struct {
        const char* from;
        int months;
        const char* to;
    } cases[] = {
        {"2026-02-01T08:00:00Z", 3, "2026-05-01T08:00:00.000000+00:00"},
        {"2025-11-30T12:00:00Z", 3, "2026-02-28T12:00:00.000000+00:00"},
        {"2027-11-30T12:00:00Z", 3, "2028-02-29T12:00:00.000000+00:00"},
        {"2026-10-31T23:59:59.999999Z", 3, "2027-01-31T23:59:59.999999+00:00"},
    };
    for (const auto& c : cases) {
        int64_t micros = 0;
        ASSERT_TRUE(KsefTime::Parse(c.from, &micros)) << c.from;
        EXPECT_EQ(KsefTime::Format(KsefTime::AddMonths(micros, c.months)), c.to) << c.from;
    }
}

TEST(KsefRateLimit, EveryWindowIsKeptAndEarlierCallsCount)
{
    const long long hour = 3600 * 1000;
    KsefRateLimit limit(KsefRateLimit::kExport);
    // Eight a second at most: the ninth waits for the second to pass.
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(limit.WaitMs(1000000 + i), 0) << i;
        limit.Record(1000000 + i);
    }
    EXPECT_EQ(limit.WaitMs(1000008), 1000 - 8 + 1);
    // Sixteen a minute.
    for (int i = 0; i < 8; i++)
        limit.Record(1002000 + i);
    EXPECT_EQ(limit.WaitMs(1003000), 60000 - 3000 + 1);
    // Twenty an hour, counting those of a run before.
    std::vector<long long> earlier;
    for (int i = 0; i < 20; i++)
        earlier.push_back(i * 60000);
    KsefRateLimit again(KsefRateLimit::kExport, earlier);
    EXPECT_EQ(again.WaitMs(30 * 60000), hour - 30 * 60000 + 1);
    EXPECT_EQ(again.WaitMs(hour + 1), 0) << "the first has left the hour";
    EXPECT_EQ(again.Recent(hour + 1).size(), 19u);
}

} // namespace
