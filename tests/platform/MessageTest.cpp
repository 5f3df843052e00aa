// BMessage fields and the flattened form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/app/BMessage.h"

namespace {

// A message with two values under "s" and "i", for the tests of indexes, and messages nested two
// deep.
BMessage EveryType()
{
    BMessage m('full');
    m.AddString("s", "Zażółć gęślą jaźń");
    m.AddString("s", "");
    m.AddInt32("i", -7);
    m.AddInt32("i", 2147483647);
    // Needs more than 32 bits, so a value cut to int32 on the way would show.
    m.AddInt64("l", -(int64(1) << 40));
    m.AddBool("b", true);
    m.AddFloat("f", 1.5f);
    m.AddRect("r", BRect(1, 2, 250, 200));
    m.AddPoint("p", BPoint(-3.25f, 4));
    m.AddPointer("ptr", &m);
    // The NUL and the 0xff byte show that raw data goes by its given size, not as a C string.
    const char raw[] = {'\0', '\x01', '\xff'};
    m.AddData("d", 'BBMP', raw, sizeof raw);
    BMessage inner('innr');
    inner.AddString("name", "logo");
    BMessage innermost('deep');
    innermost.AddInt32("x", 42);
    inner.AddMessage("m", &innermost);
    m.AddMessage("m", &inner);
    return m;
}

TEST(MessageTest, EveryFieldTypeSurvivesFlattening)
{
    BMessage original = EveryType();
    std::string bytes = original.Flatten();
    // The size worked out beforehand must agree with the bytes really written.
    ASSERT_EQ(ssize_t(bytes.size()), original.FlattenedSize());

    BMessage copy;
    ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    EXPECT_EQ(copy.what, uint32('full'));
    EXPECT_EQ(copy.CountNames(), original.CountNames());

    const char* s = nullptr;
    ASSERT_EQ(copy.FindString("s", 0, &s), B_OK);
    EXPECT_STREQ(s, "Zażółć gęślą jaźń");
    ASSERT_EQ(copy.FindString("s", 1, &s), B_OK);
    EXPECT_STREQ(s, "");
    int32 i = 0;
    ASSERT_EQ(copy.FindInt32("i", 1, &i), B_OK);
    EXPECT_EQ(i, 2147483647);
    int64 l = 0;
    ASSERT_EQ(copy.FindInt64("l", &l), B_OK);
    EXPECT_EQ(l, -(int64(1) << 40));
    bool b = false;
    ASSERT_EQ(copy.FindBool("b", &b), B_OK);
    EXPECT_TRUE(b);
    float f = 0;
    ASSERT_EQ(copy.FindFloat("f", &f), B_OK);
    EXPECT_EQ(f, 1.5f);
    BRect r;
    ASSERT_EQ(copy.FindRect("r", &r), B_OK);
    EXPECT_EQ(r, BRect(1, 2, 250, 200));
    BPoint p;
    ASSERT_EQ(copy.FindPoint("p", &p), B_OK);
    EXPECT_EQ(p, BPoint(-3.25f, 4));
    void* ptr = nullptr;
    ASSERT_EQ(copy.FindPointer("ptr", &ptr), B_OK);
    EXPECT_EQ(ptr, &original);
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(copy.FindData("d", 'BBMP', &data, &size), B_OK);
    // Has to hold before memcmp reads three bytes from data.
    ASSERT_EQ(size, 3);
    EXPECT_EQ(std::memcmp(data, "\0\x01\xff", 3), 0);

    BMessage inner, innermost;
    ASSERT_EQ(copy.FindMessage("m", &inner), B_OK);
    EXPECT_EQ(inner.what, uint32('innr'));
    ASSERT_EQ(inner.FindMessage("m", &innermost), B_OK);
    ASSERT_EQ(innermost.FindInt32("x", &i), B_OK);
    EXPECT_EQ(i, 42);
    // Flattening the copy must give the same bytes, which also covers what is not read back above,
    // such as the first "i" value, -7, and the order of the fields.
    EXPECT_EQ(copy.Flatten(), bytes);
}

TEST(MessageTest, FindReportsMissingNameWrongTypeAndIndex)
{
    BMessage m = EveryType();
    int32 i;
    const char* s;
    EXPECT_EQ(m.FindInt32("nothing", &i), B_NAME_NOT_FOUND);
    EXPECT_EQ(m.FindInt32("s", &i), B_BAD_TYPE);
    // "s" holds two values, at 0 and 1, so 2 is the first index out of range.
    EXPECT_EQ(m.FindString("s", 2, &s), B_BAD_INDEX);
    EXPECT_EQ(m.AddInt32("s", 1), B_BAD_TYPE) << "a name keeps its type";
    // Two bytes are no int32, and on the next line "ab" is no flattened message; AddData must
    // refuse both.
    EXPECT_EQ(m.AddData("x", B_INT32_TYPE, "ab", 2), B_BAD_VALUE);
    EXPECT_EQ(m.AddData("x", B_MESSAGE_TYPE, "ab", 2), B_BAD_VALUE);
}

TEST(MessageTest, ReplaceAndRemove)
{
    BMessage m;
    m.AddInt32("n", 1);
    EXPECT_EQ(m.ReplaceInt32("n", 5), B_OK);
    EXPECT_EQ(m.ReplaceString("n", "x"), B_BAD_TYPE);
    // Replacing never adds: a name that is not there is reported.
    EXPECT_EQ(m.ReplaceInt32("missing", 5), B_NAME_NOT_FOUND);
    int32 n = 0;
    m.FindInt32("n", &n);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(m.RemoveName("n"), B_OK);
    EXPECT_TRUE(m.IsEmpty());
}

// Writes a little-endian integer over bytes at offset.
std::string Patched(std::string bytes, size_t offset, uint32 value, int width = 4)
{
    // Lowest byte first: value 2 at offset 12 writes 02 00 00 00. The string is a copy, so the
    // caller's good bytes stay whole; offset + width must lie within it.
    for (int i = 0; i < width; i++)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

struct Damage {
    const char* what;
    std::string bytes;
};

// Each case breaks one rule of the flattened form in bytes that are otherwise good. The offsets
// patched below follow from the layout of m, so changing its field or name means working them out
// again.
TEST(MessageTest, UnflattenRejectsMalformedBytes)
{
    BMessage m('abcd');
    // So the name is at 18, the type at 19, the count at 23, the size at 27 and the value at 31,
    // 35 bytes in all.
    m.AddInt32("n", 7); // field at 16: len 2, "n" 1, type 4, count 4, size 4, value 4
    std::string good = m.Flatten();
    ASSERT_EQ(good.size(), 16u + 2 + 1 + 4 + 4 + 4 + 4);

    BMessage nested('outr');
    nested.AddMessage("inner", &m);
    std::string goodNested = nested.Flatten();
    // This is 35, where the inner message's own header starts; the four bytes before it, from 31,
    // hold its size.
    const size_t innerStart = 16 + 2 + 5 + 4 + 4 + 4;

    BMessage two;
    two.AddInt32("a", 1);
    two.AddInt32("b", 2);
    std::string duplicate = two.Flatten();
    // Offset 18 is the first field's one-letter name: "a" becomes "b", and the message then has
    // two fields called "b".
    duplicate[16 + 2] = 'b';

    BMessage flag;
    flag.AddBool("b", true);
    std::string badBool = flag.Flatten();
    // The bool is the last field, so the last byte belongs to its value.
    badBool.back() = '\x02';

    std::string deep;
    {
        BMessage level(1);
        // Wraps two levels more than the limit; the last test wraps exactly kMaxNesting and must
        // pass.
        for (int d = 0; d < BMessage::kMaxNesting + 2; d++) {
            BMessage outer(1);
            outer.AddMessage("m", &level);
            level = outer;
        }
        deep = level.Flatten();
    }

    // The counts and sizes near the top of the 32-bit range are where adding or multiplying could
    // wrap round and look small enough. The empty case passes a valid pointer with size 0, which
    // is bad data, unlike the null pointer further down.
    const Damage cases[] = {
        {"empty", ""},
        {"header only, cut", good.substr(0, 15)},
        {"cut inside the value", good.substr(0, good.size() - 1)},
        {"cut after the field's type", good.substr(0, 16 + 2 + 1 + 4)},
        {"trailing byte", good + '\0'},
        {"wrong magic", Patched(good, 0, 'X', 1)},
        {"wrong version", Patched(good, 4, 2, 1)},
        {"reserved byte set", Patched(good, 6, 1, 1)},
        {"field count too large", Patched(good, 12, 2)},
        {"field count huge", Patched(good, 12, 0xffffffff)},
        {"empty name", Patched(good, 16, 0, 2)},
        {"name longer than the data", Patched(good, 16, 0xffff, 2)},
        {"NUL inside the name", Patched(good, 18, 0, 1)},
        {"no values", Patched(good, 23, 0)},
        {"value count huge", Patched(good, 23, 0x7fffffff)},
        {"value size past the end", Patched(good, 27, 0xfffffff0)},
        {"int32 of three bytes", Patched(good, 27, 3)},
        {"duplicate name", duplicate},
        {"bool other than 0 or 1", badBool},
        {"nested message damaged", Patched(goodNested, innerStart, 'Y', 1)},
        {"nested message cut", Patched(goodNested, innerStart - 4, uint32(good.size() - 1))},
        {"nested too deep", deep},
    };
    for (const Damage& c : cases) {
        // Starts with a code and a field, so the checks show that a failed Unflatten clears the
        // old contents instead of keeping them or leaving half of the new ones.
        BMessage target('keep');
        target.AddString("old", "x");
        EXPECT_EQ(target.Unflatten(c.bytes.data(), ssize_t(c.bytes.size())), B_BAD_DATA) << c.what;
        EXPECT_TRUE(target.IsEmpty()) << c.what;
        EXPECT_EQ(target.what, 0u) << c.what;
    }
    BMessage target;
    EXPECT_EQ(target.Unflatten(nullptr, 4), B_BAD_VALUE);
    // The undamaged bytes must be accepted, or the rejections above would prove nothing about the
    // damage. The second call also reads into a message that is already filled.
    EXPECT_EQ(target.Unflatten(good.data(), ssize_t(good.size())), B_OK);
    EXPECT_EQ(target.Unflatten(goodNested.data(), ssize_t(goodNested.size())), B_OK);
}

TEST(MessageTest, NestingUpToTheLimitIsAccepted)
{
    BMessage level(1);
    for (int d = 0; d < BMessage::kMaxNesting; d++) {
        BMessage outer(1);
        outer.AddMessage("m", &level);
        level = outer;
    }
    BMessage copy;
    EXPECT_EQ(copy.Unflatten(level.Flatten()), B_OK);
}

} // namespace
