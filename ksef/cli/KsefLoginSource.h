#pragma once
#include <cstdio>
#include <string>

#include "ksef/cert/KsefLogin.h"

// How a kolvex-ksef command logs into KSeF: as --auth says ("cert" or "token"), else with
// the firm's certificate when one is held, else with the token. The certificate's key
// comes from the keyring; a key kept in its own file needs its password: from
// KOLVEX_KSEF_KEY_PASSWORD (removed once read) or one line of standard input (typed
// without echo on a terminal), never from the command line. The token comes as
// KsefTokenSource says.
class KsefLoginSource {
public:
    static const char* const kPasswordVariable;

    // False with a Polish reason.
    static bool Obtain(const std::string& dataFile, const std::string& auth, const std::string& environment,
                       const std::string& nip, FILE* in, FILE* err, KsefLogin* login, std::string* error);
    // The password of the held certificate's key when it is needed and not held yet.
    static bool KeyPassword(FILE* in, FILE* err, std::string* password);
};
