#pragma once
#include <cstdio>
#include <string>

// Where the command line takes the KSeF token from, in this order: the keyring
// (KsefTokenStore), the environment variable KOLVEX_KSEF_TOKEN, one line of standard
// input (typed without echo on a terminal, read unbuffered). Never from the command
// line. The variable is wiped and removed from the environment whenever it is there,
// also when the keyring has the token, so that no child inherits it and the process's
// environment shows it no more. The passwords of a certificate's key come the same way
// (ReadSecret), from their own variables.
class KsefTokenSource {
public:
    static const size_t kMaxLine;

    // Moves KOLVEX_KSEF_TOKEN, KOLVEX_KSEF_KEY_PASSWORD and KOLVEX_KSEF_NEW_KEY_PASSWORD out
    // of the environment (wiped there) into this process's one copy each, those set.
    // kolvex-ksef does it first thing, whatever the command.
    static void TakeFromEnvironment();
    // Wipes those copies.
    static void Forget();

    // False with a Polish reason when no token was found.
    static bool Obtain(const std::string& environment, const std::string& nip, FILE* in, FILE* err,
                       std::string* token, std::string* error);
    // One line of in, typed without echo (and asked for on err) when in is a terminal;
    // read from its descriptor byte by byte, so no buffer keeps a copy.
    static bool ReadLine(FILE* in, FILE* err, std::string* line);
    static bool ReadLine(FILE* in, FILE* err, const char* prompt, std::string* line);
    // A secret other than the token, the same way: what variable held (taken out of the
    // environment), else one line of in (asked for with prompt on a terminal). Only the
    // line's end is taken off. False when there is neither.
    static bool ReadSecret(const char* variable, const char* prompt, FILE* in, FILE* err, std::string* secret);

private:
    static std::string& Taken(const char* variable);
};
