#pragma once
#include <cstdio>
#include <string>

// Where the command line takes the KSeF token from, in this order: the keyring
// (KsefTokenStore), the environment variable KOLVEX_KSEF_TOKEN (removed from the
// environment once read, so no child inherits it), one line of standard input (typed
// without echo on a terminal). Never from the command line.
class KsefTokenSource {
public:
    // False with a Polish reason when no token was found.
    static bool Obtain(const std::string& environment, const std::string& nip, FILE* in, FILE* err,
                       std::string* token, std::string* error);
    // One line of in, typed without echo (and asked for on err) when in is a terminal.
    static bool ReadLine(FILE* in, FILE* err, std::string* line);
};
