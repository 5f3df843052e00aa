#pragma once
#include <string>

#include "ksef/cert/KsefLogin.h"
#include "store/KsefRegister.h"

class dbSQL;

// What a KSeF run from the windows logs in with: the NIP the firm works in, and the firm's
// certificate (made ready by the window, which may have asked for its key's password) or
// the token kept for it (the keyring, or this run's memory), as the settings choose.
class KsefRunLogin {
public:
    // The settings' NIP, else the company data's; digits.
    static std::string ContextNip(dbSQL& db, const KsefSettings& settings);
    // The token of environment and nip; false with a Polish reason that says where to give
    // one when none is kept.
    static bool Token(const std::string& environment, const std::string& nip, std::string* token,
                      std::string* error);
    // The login settings.login chooses: the token of environment and nip ("token"), else
    // the certificate's login prepared. False with a Polish reason.
    static bool Login(const KsefSettings& settings, const std::string& environment, const std::string& nip,
                      const KsefLogin& prepared, KsefLogin* login, std::string* error);
};
