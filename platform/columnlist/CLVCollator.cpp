/*
 * Orders UTF-8 texts through one shared ICU collator, either directly, two at a time, or by
 * building byte keys that can be compared later without ICU. Both ways use the same collator and
 * strength, which is what makes their orders agree. Without a collator, both fall back to the
 * plain bytes of the text.
 */
#include "platform/columnlist/CLVCollator.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <cstring>
#include <vector>

namespace {

// The collator, opened once; ICU's compare and key functions may share it between threads.
UCollator* Collator()
{
    // A function-local static is initialized once even when several threads arrive together; a
    // failed opening is remembered as null and not retried.
    static UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("pl", &status);
        if (U_FAILURE(status)) {
            // ICU functions return at once when status already holds a failure, so it is cleared
            // before the second attempt.
            status = U_ZERO_ERROR;
            opened = ucol_open("", &status);
        }
        if (U_FAILURE(status))
            return static_cast<UCollator*>(nullptr);
        ucol_setStrength(opened, UCOL_SECONDARY);
        return opened;
    }();
    return collator;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

int CLVCollator::Compare(const char* a, const char* b)
{
    UCollator* collator = Collator();
    if (collator == nullptr)
        return Sign(std::strcmp(a, b));
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator, a, -1, b, -1, &status);
    return U_SUCCESS(status) ? static_cast<int>(result) : Sign(std::strcmp(a, b));
}

void CLVCollator::AppendKey(const char* text, std::string* keys)
{
    UCollator* collator = Collator();
    const size_t length = std::strlen(text);
    if (collator == nullptr) {
        // The extra byte copies the text's NUL, so this key ends like an ICU one.
        keys->append(text, length + 1);
        return;
    }
    // UTF-16 for ICU; short texts (nearly all) go through the stack.
    UChar small[256];
    std::vector<UChar> large;
    UChar* wide = small;
    int32_t wideLength = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(wide, 256, &wideLength, text, static_cast<int32_t>(length), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // The overflowing call still reports the full length needed, so the second conversion fits
        // exactly.
        large.resize(static_cast<size_t>(wideLength));
        wide = large.data();
        status = U_ZERO_ERROR;
        u_strFromUTF8Lenient(wide, wideLength, &wideLength, text, static_cast<int32_t>(length),
                             &status);
    }
    if (U_FAILURE(status)) {
        keys->append(text, length + 1);
        return;
    }
    const size_t start = keys->size();
    // A first guess: 10 UTF-16 units give 56 bytes. When the key is longer, ucol_getSortKey
    // returns the size it needs and the loop runs again with that much room.
    size_t room = static_cast<size_t>(wideLength) * 4 + 16;
    for (;;) {
        keys->resize(start + room);
        const int32_t made =
            ucol_getSortKey(collator, wide, wideLength,
                            reinterpret_cast<uint8_t*>(&(*keys)[start]), static_cast<int32_t>(room));
        if (made > 0 && static_cast<size_t>(made) <= room) {
            keys->resize(start + static_cast<size_t>(made)); // the key ends with its NUL
            return;
        }
        if (made <= 0) {
            // Drops the room reserved for the key, leaving earlier keys in the string untouched.
            keys->resize(start);
            keys->append(text, length + 1);
            return;
        }
        room = static_cast<size_t>(made);
    }
}
