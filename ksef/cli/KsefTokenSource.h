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
    static bool ReadLine(FILE* in, FILE* err, const char* prompt, std::string* line);
    // A secret other than the token, the same way: the environment variable `variable`
    // (removed once read), else one line of in (asked for with prompt on a terminal).
    // Only the line's end is taken off. False when there is neither.
    static bool ReadSecret(const char* variable, const char* prompt, FILE* in, FILE* err, std::string* secret);
};
