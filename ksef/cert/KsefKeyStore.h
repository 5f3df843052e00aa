#pragma once
#include <string>

// Where the private key of a held certificate and its password are, by the
// certificate's fingerprint: both in the desktop's keyring (the key still encrypted),
// or, where no keyring runs, the password in this process's memory for the rest of the
// run (the key then stays in its own file). Never anywhere else, never logged.
class KsefKeyStore {
public:
    static bool KeyringAvailable();

    static bool Store(const std::string& fingerprint, const std::string& serial, const std::string& encryptedKey,
                      const std::string& password, std::string* error);
    // False with an empty error when the keyring holds no key for fingerprint.
    static bool Lookup(const std::string& fingerprint, std::string* encryptedKey, std::string* password,
                       std::string* error);
    static bool Remove(const std::string& fingerprint, std::string* error);

    static void RememberPassword(const std::string& fingerprint, const std::string& password);
    static bool RememberedPassword(const std::string& fingerprint, std::string* password);
    static bool HasPassword(const std::string& fingerprint);
    static void ForgetPassword(const std::string& fingerprint);
    // Wipes every password held in memory (tests; the end of the program).
    static void ForgetMemory();
};
