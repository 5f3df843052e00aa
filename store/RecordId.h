#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

// Row ids are 64-bit: the engine gives them out up to 2^63 - 1, and a file may hold ids
// far above 2^31 (rows copied in from elsewhere, a sequence that was moved on). Every id
// the program reads from a list's id column or a result passes through here.

// The id a decimal text names: digits only, at least one, a value from 1 to 2^63 - 1.
// Anything else (null, empty, a sign, blanks, letters, zero, too large) gives 0, which is
// never a stored row id, so a statement built from it reaches no row.
int64 ReadId(const char* text);
inline int64 ReadId(const std::string& text) { return ReadId(text.c_str()); }

// `id` in decimal, as statements and the lists' id columns carry it.
std::string IdText(int64 id);
