#pragma once
#include <string>

// The Polish name of a country of FA(3)'s KodKraju list, as the schema gives it (in
// capitals, as an address abroad writes its country): "DE" gives "NIEMCY". A code the
// list does not have comes back as it is.
std::string CountryName(const std::string& code);
