#include "ksef/cli/KsefTokenSource.h"

#include <openssl/crypto.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ksef/api/KsefTokenStore.h"

namespace {

const char* const kVariable = "KOLVEX_KSEF_TOKEN";
// Every variable a secret may come in.
const char* const kVariables[] = {kVariable, "KOLVEX_KSEF_KEY_PASSWORD", "KOLVEX_KSEF_NEW_KEY_PASSWORD"};

void Trim(std::string* text)
{
    size_t end = text->find_last_not_of(" \t\r\n");
    text->erase(end == std::string::npos ? 0 : end + 1);
    // The min turns npos into the size: a text of blanks is already empty here, and "  ab" loses
    // two characters.
    text->erase(0, std::min(text->size(), text->find_first_not_of(" \t")));
}

} // namespace

// Bytes of a token line, at most: a KSeF token is some hundred characters.
const size_t KsefTokenSource::kMaxLine = 1024;

std::string& KsefTokenSource::Taken(const char* variable)
{
    static std::string taken[sizeof kVariables / sizeof kVariables[0]];
    size_t at = 0;
    while (at + 1 < sizeof kVariables / sizeof kVariables[0] && std::strcmp(kVariables[at], variable) != 0)
        at++;
    return taken[at];
}

void KsefTokenSource::TakeFromEnvironment()
{
    for (const char* variable : kVariables) {
        const char* value = std::getenv(variable);
        if (value == nullptr)
            continue;
        std::string& taken = Taken(variable);
        taken.reserve(kMaxLine); // no copy left behind by a growing string
        taken.assign(value, std::min(std::strlen(value), kMaxLine));
        // The environment's own bytes (what /proc/PID/environ shows) are wiped, then the
        // variable is gone, so no child inherits it.
        OPENSSL_cleanse(const_cast<char*>(value), std::strlen(value));
        unsetenv(variable);
    }
}

void KsefTokenSource::Forget()
{
    for (const char* variable : kVariables) {
        std::string& taken = Taken(variable);
        if (!taken.empty())
            OPENSSL_cleanse(&taken[0], taken.size());
        taken.clear();
    }
}

bool KsefTokenSource::ReadLine(FILE* in, FILE* err, std::string* line)
{
    return ReadLine(in, err, "Token KSeF (nie będzie widoczny): ", line);
}

bool KsefTokenSource::ReadLine(FILE* in, FILE* err, const char* prompt, std::string* line)
{
    const int fd = fileno(in);
    const bool terminal = isatty(fd) == 1;
    termios saved{};
    if (terminal && tcgetattr(fd, &saved) == 0) {
        std::fputs(prompt, err);
        std::fflush(err);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    // Byte by byte from the descriptor, never through stdio's buffer: no copy of the
    // token is left anywhere but in line, reserved so that it never moves.
    line->clear();
    line->reserve(kMaxLine);
    char byte = 0;
    bool read = false;
    ssize_t got;
    while (line->size() < kMaxLine && (got = ::read(fd, &byte, 1)) == 1) {
        read = true;
        if (byte == '\n')
            break;
        line->push_back(byte);
    }
    OPENSSL_cleanse(&byte, sizeof byte);
    if (terminal) {
        tcsetattr(fd, TCSAFLUSH, &saved);
        std::fputs("\n", err);
    }
    return read;
}

bool KsefTokenSource::Obtain(const std::string& environment, const std::string& nip, FILE* in, FILE* err,
                             std::string* token, std::string* error)
{
    // Taken out of the environment whatever else supplies the token.
    TakeFromEnvironment();
    if (KsefTokenStore::Lookup(environment, nip, token, error)) {
        std::string& unused = Taken(kVariable);
        if (!unused.empty())
            OPENSSL_cleanse(&unused[0], unused.size());
        unused.clear();
        return true;
    }
    token->reserve(kMaxLine);
    std::string& taken = Taken(kVariable);
    if (!taken.empty()) {
        token->assign(taken);
        OPENSSL_cleanse(&taken[0], taken.size());
        taken.clear();
    } else if (!ReadLine(in, err, token))
        token->clear();
    Trim(token);
    if (token->empty()) {
        *error = "brak tokena KSeF: nie ma go w pęku kluczy ani w zmiennej KOLVEX_KSEF_TOKEN, "
                 "nie podano go też na wejściu";
        return false;
    }
    return true;
}

bool KsefTokenSource::ReadSecret(const char* variable, const char* prompt, FILE* in, FILE* err, std::string* secret)
{
    TakeFromEnvironment();
    secret->reserve(kMaxLine);
    std::string& taken = Taken(variable);
    if (!taken.empty()) {
        secret->assign(taken);
        OPENSSL_cleanse(&taken[0], taken.size());
        taken.clear();
    } else if (!ReadLine(in, err, prompt, secret))
        secret->clear();
    if (!secret->empty() && secret->back() == '\r')
        secret->pop_back();
    return !secret->empty();
}
