#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

// Characters no text of the program keeps: nobody can see or print them, and KSeF refuses
// an invoice that holds one. They are the C0 controls other than tab, line feed and
// carriage return (which the fields turn into blanks), DEL and the C1 controls, Unicode's
// noncharacters (U+FDD0-U+FDEF and the last two code points of every plane), the
// surrogates and whatever lies beyond U+10FFFF. Plain C++: the export uses it too.
namespace UnwantedCharacters {

bool IsUnwanted(uint32 codePoint);

// What Find reports for a text that is not valid UTF-8.
constexpr uint32 kNotUtf8 = 0xFFFFFFFF;

// True when the UTF-8 text holds an unwanted character (its code point in *codePoint) or
// is not valid UTF-8 (*codePoint is kNotUtf8).
bool Find(const std::string& utf8, uint32* codePoint);

} // namespace UnwantedCharacters
