#pragma once
#include <string>

#include "ksef/cert/KsefLogin.h"

class dbSQL;

// The login of the windows, made ready on the window's thread before any work starts:
// the token kept for the environment and NIP (KsefToken: the keyring, or this run's
// memory), or the firm's login certificate opened (KsefCertificateStore).
class KsefLoginChoice {
public:
    enum Result {
        kReady,
        kNeedsPassword, // the certificate's key is in its own file and this run has no
                        // password for it yet: ask for it (CHasloKlucza), then again
        kFailed,        // error says why; empty for "no token kept"
    };

    static Result Prepare(dbSQL& db, KsefLogin::Way way, const std::string& environment, const std::string& nip,
                          KsefLogin* login, std::string* error);
    // The way settings.login names ("cert" unless "token").
    static KsefLogin::Way WayOf(const std::string& setting);
};
