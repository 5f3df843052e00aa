#include "ksef/cli/KsefTokenSource.h"

#include <openssl/crypto.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "ksef/api/KsefTokenStore.h"

namespace {

const char* const kVariable = "KOLVEX_KSEF_TOKEN";

void Trim(std::string* text)
{
    size_t end = text->find_last_not_of(" \t\r\n");
    text->erase(end == std::string::npos ? 0 : end + 1);
    text->erase(0, std::min(text->size(), text->find_first_not_of(" \t")));
}

} // namespace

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
    char buffer[512];
    bool read = std::fgets(buffer, sizeof buffer, in) != nullptr;
    if (read)
        *line = buffer;
    OPENSSL_cleanse(buffer, sizeof buffer);
    if (terminal) {
        tcsetattr(fd, TCSAFLUSH, &saved);
        std::fputs("\n", err);
    }
    return read;
}

bool KsefTokenSource::ReadSecret(const char* variable, const char* prompt, FILE* in, FILE* err, std::string* secret)
{
    if (const char* value = std::getenv(variable)) {
        *secret = value;
        OPENSSL_cleanse(const_cast<char*>(value), std::strlen(value));
        unsetenv(variable);
    } else if (!ReadLine(in, err, prompt, secret))
        secret->clear();
    while (!secret->empty() && (secret->back() == '\n' || secret->back() == '\r'))
        secret->pop_back();
    return !secret->empty();
}

bool KsefTokenSource::Obtain(const std::string& environment, const std::string& nip, FILE* in, FILE* err,
                             std::string* token, std::string* error)
{
    if (KsefTokenStore::Lookup(environment, nip, token, error))
        return true;
    ReadSecret(kVariable, "Token KSeF (nie będzie widoczny): ", in, err, token);
    Trim(token);
    if (token->empty()) {
        *error = "brak tokena KSeF: nie ma go w pęku kluczy ani w zmiennej KOLVEX_KSEF_TOKEN, "
                 "nie podano go też na wejściu";
        return false;
    }
    return true;
}
