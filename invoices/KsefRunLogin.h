#pragma once
#include <string>

#include "store/KsefRegister.h"

class dbSQL;

// What a KSeF run from the windows logs in with: the NIP the firm works in and the token
// kept for it (the keyring, or this run's memory).
class KsefRunLogin {
public:
    // The settings' NIP, else the company data's; digits.
    static std::string ContextNip(dbSQL& db, const KsefSettings& settings);
    // The token of environment and nip; false with a Polish reason that says where to give
    // one when none is kept.
    static bool Token(const std::string& environment, const std::string& nip, std::string* token,
                      std::string* error);
};
