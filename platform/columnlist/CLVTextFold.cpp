#include "platform/columnlist/CLVTextFold.h"

#include <unicode/utf8.h>
#include <unicode/utrans.h>

#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// The transliteration of one character, as UTF-8 (the character itself when it fails).
std::string FoldOne(UChar32 c)
{
    static const char16_t kRules[] = u"NFD; [:Nonspacing Mark:] Remove; Latin-ASCII; Lower";
    static std::mutex lock;
    static UTransliterator* transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UTransliterator* made = utrans_openU(kRules, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
        return U_SUCCESS(status) ? made : nullptr;
    }();
    UChar text[16];
    int32_t length = 0;
    UBool error = false;
    U16_APPEND(text, length, 16, c, error);
    int32_t limit = length;
    UErrorCode status = U_ZERO_ERROR;
    if (transliterator != nullptr) {
        std::lock_guard<std::mutex> guard(lock);
        utrans_transUChars(transliterator, text, &length, 16, 0, &limit, &status);
    }
    if (transliterator == nullptr || U_FAILURE(status)) {
        length = 0;
        U16_APPEND(text, length, 16, c, error);
    }
    std::string folded;
    if (error)
        return folded; // no such character
    for (int32_t i = 0; i < length;) {
        UChar32 unit;
        U16_NEXT(text, i, length, unit);
        char bytes[4];
        int32_t size = 0;
        U8_APPEND(reinterpret_cast<uint8_t*>(bytes), size, 4, unit, error);
        folded.append(bytes, static_cast<size_t>(size));
    }
    return folded;
}

// The characters a Polish shop's texts are made of (Latin, Latin-1, Latin Extended-A/B),
// folded once; every other one is folded when first met.
constexpr UChar32 kTabled = 0x250;

const std::array<std::string, kTabled>& Table()
{
    static const std::array<std::string, kTabled> table = [] {
        std::array<std::string, kTabled> made;
        for (UChar32 c = 0; c < kTabled; c++)
            made[static_cast<size_t>(c)] = c < 0x80 ? std::string(1, static_cast<char>(c)) : FoldOne(c);
        for (char c = 'A'; c <= 'Z'; c++)
            made[static_cast<size_t>(c)] = std::string(1, static_cast<char>(c - 'A' + 'a'));
        return made;
    }();
    return table;
}

const std::string& Folded(UChar32 c)
{
    if (c >= 0 && c < kTabled)
        return Table()[static_cast<size_t>(c)];
    // Each thread its own: a list folded on several threads never waits here.
    thread_local std::unordered_map<UChar32, std::string> others;
    auto found = others.find(c);
    if (found == others.end())
        found = others.emplace(c, FoldOne(c)).first;
    return found->second;
}

} // namespace

void CLVTextFold::Append(const char* text, std::string* out)
{
    const std::array<std::string, kTabled>& table = Table();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    // Written in place: room for the text twice over (a character folds to a few bytes at
    // most), grown in the rare case that is not enough.
    size_t written = out->size();
    out->resize(written + 2 * static_cast<size_t>(length) + 8);
    for (int32_t i = 0; i < length;) {
        const uint8_t byte = bytes[i];
        if (byte < 0x80) {
            char c = static_cast<char>(byte);
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            (*out)[written++] = c;
            i++;
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            continue; // a byte that is no character matches nothing
        const std::string& folded = c < kTabled ? table[static_cast<size_t>(c)] : Folded(c);
        if (written + folded.size() + static_cast<size_t>(length - i) > out->size())
            out->resize(written + folded.size() + 2 * static_cast<size_t>(length - i) + 8);
        std::memcpy(&(*out)[written], folded.data(), folded.size());
        written += folded.size();
    }
    out->resize(written);
}

std::string CLVTextFold::Fold(const char* text)
{
    std::string folded;
    Append(text, &folded);
    return folded;
}
