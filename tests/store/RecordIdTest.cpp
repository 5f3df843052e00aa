/*
 * Checks that ReadId accepts plain decimal digits from 1 up to the largest signed 64-bit value and
 * answers 0 for the other texts tried, null included, and that it undoes IdText.
 */
#include <gtest/gtest.h>

#include "store/RecordId.h"

namespace {

TEST(RecordId, ReadsEveryStoredIdAndNothingElse)
{
    const struct {
        const char* text;
        int64 id;
    } cases[] = {
        {"1", 1},
        {"2147483648", 2147483648LL},                   // above the 32-bit range
        {"4294967297", 4294967297LL},                   // cut to 32 bits it would be 1
        {"9223372036854775807", 9223372036854775807LL}, // the engine's largest
        {"9223372036854775808", 0},                     // beyond it
        {"99999999999999999999", 0},
        {"0", 0},
        {"", 0},
        {nullptr, 0},
        {"-5", 0},
        {"+5", 0},
        {" 5", 0},
        {"5 ", 0},
        {"5 OR 1=1", 0},
        {"0x10", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadId(c.text), c.id) << (c.text ? c.text : "(null)");
}

TEST(RecordId, TextReadsBackAsTheSameId)
{
    // 3000000000 does not fit in 32 bits, so a narrower type on either side would show here.
    for (int64 id : {int64(1), int64(3000000000), int64(9223372036854775807)})
        EXPECT_EQ(ReadId(IdText(id)), id);
}

} // namespace
