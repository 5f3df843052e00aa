#pragma once
#include <string>

// The KSeF token of one environment and context NIP, for the windows: in the desktop's
// keyring where one runs (KsefTokenStore), else kept in this process's memory only,
// until the program ends. Never written anywhere else, never logged.
class KsefToken {
public:
    enum Place { kNone, kKeyring, kMemory };

    // True when a keyring answers: a token given now is kept there.
    static bool KeyringAvailable();
    // Where the token of environment and nip is, if anywhere.
    static Place Where(const std::string& environment, const std::string& nip);
    // The token, or false: with an empty error when there is none, with the keyring's
    // reason when it failed.
    static bool Find(const std::string& environment, const std::string& nip, std::string* token,
                     std::string* error);
    // Keeps token in the keyring when one runs, else in memory; false with the reason.
    static bool Keep(const std::string& environment, const std::string& nip, const std::string& token,
                     std::string* error);
    // Forgets the token wherever it is kept.
    static bool Forget(const std::string& environment, const std::string& nip, std::string* error);
    // Wipes and forgets every token held in memory (tests; the end of the program).
    static void ForgetMemory();
};
