#pragma once
#include <string>

#include "ksef/api/KsefClient.h"
#include "ksef/cert/KsefCredential.h"

class dbSQL;

// How one run logs into KSeF: with the firm's KSeF certificate (a XAdES-signed request,
// the only login KSeF takes from 2027) or with a KSeF token, where KSeF still takes
// one. Holds the secret in memory only; the token is wiped when the login goes.
class KsefLogin {
public:
    enum Way { kCertificate, kToken };

    KsefLogin() = default;
    ~KsefLogin();
    KsefLogin(const KsefLogin& other) = default;
    KsefLogin& operator=(const KsefLogin& other) = default;

    static KsefLogin WithToken(const std::string& token);
    static KsefLogin WithCertificate(const KsefCredential& credential);

    // Wipes the token and lets the credential go.
    void Wipe();

    Way GetWay() const { return fWay; }
    const KsefCredential& Credential() const { return fCredential; }

    // Logs client in for contextNip. A token KSeF refuses is said with what to do
    // instead: tokens no longer work, a certificate is loaded so and so.
    KsefOutcome Authenticate(KsefClient& client, const std::string& contextNip) const;

    // "cert" or "token", as the settings keep it; false for anything else.
    static bool ParseWay(const std::string& text, Way* way);
    static const char* WayName(Way way);
    // The way a command line logs in when it is not told: the certificate when one is held.
    static Way DefaultWay(dbSQL& db);
    // What to say after a refused token.
    static const char* const kTokenAdvice;

private:
    Way fWay = kToken;
    std::string fToken;
    KsefCredential fCredential;
};
