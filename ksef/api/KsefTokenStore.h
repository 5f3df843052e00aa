#pragma once
#include <string>

// The KSeF token in the desktop's keyring (the Secret Service, through libsecret), one
// per environment and context NIP. Where no keyring runs, Available() is false: the
// caller then asks for the token each time and keeps it in memory only. The token is
// never written anywhere else.
class KsefTokenStore {
public:
    // True when a keyring answers on this desktop session.
    static bool Available();
    static bool Store(const std::string& environment, const std::string& nip, const std::string& token,
                      std::string* error);
    // False with an empty error when no token is stored; with the reason when the
    // keyring failed.
    static bool Lookup(const std::string& environment, const std::string& nip, std::string* token,
                       std::string* error);
    static bool Remove(const std::string& environment, const std::string& nip, std::string* error);
};
