#include "ksef/cert/KsefLogin.h"

#include "ksef/api/KsefCrypto.h"
#include "ksef/cert/KsefCertificateStore.h"

const char* const KsefLogin::kTokenAdvice =
    "KSeF nie przyjmuje już tokenów: od 1 stycznia 2027 r. do KSeF loguje się certyfikatem. Certyfikat KSeF "
    "wydaje Aplikacja Podatnika KSeF (dwa pliki: certyfikat i klucz prywatny); wczytaj go w oknie "
    "„Ustawienia KSeF...” („Certyfikat KSeF” → „Wczytaj...”) albo poleceniem kolvex-ksef cert import, "
    "i wybierz „Logowanie: certyfikatem KSeF”.";

namespace {

// How KSeF says a token is no good any more: the login ends with 450, or the token
// endpoint is gone.
bool TokenRefused(const KsefOutcome& outcome)
{
    return !outcome.ok && !outcome.cancelled && (outcome.code == 450 || outcome.code == 404 || outcome.code == 410);
}

} // namespace

KsefLogin::~KsefLogin()
{
    Wipe();
}

void KsefLogin::Wipe()
{
    KsefCrypto::Wipe(&fToken);
    fCredential = KsefCredential();
}

KsefLogin KsefLogin::WithToken(const std::string& token)
{
    KsefLogin login;
    login.fWay = kToken;
    login.fToken = token;
    return login;
}

KsefLogin KsefLogin::WithCertificate(const KsefCredential& credential)
{
    KsefLogin login;
    login.fWay = kCertificate;
    login.fCredential = credential;
    return login;
}

KsefOutcome KsefLogin::Authenticate(KsefClient& client, const std::string& contextNip) const
{
    if (fWay == kCertificate)
        return client.AuthenticateWithCertificate(contextNip, fCredential);
    KsefOutcome outcome = client.Authenticate(contextNip, fToken);
    if (TokenRefused(outcome))
        outcome.message += ". " + std::string(kTokenAdvice);
    return outcome;
}

bool KsefLogin::ParseWay(const std::string& text, Way* way)
{
    if (text != "cert" && text != "token")
        return false;
    *way = text == "cert" ? kCertificate : kToken;
    return true;
}

const char* KsefLogin::WayName(Way way)
{
    return way == kCertificate ? "cert" : "token";
}

KsefLogin::Way KsefLogin::DefaultWay(dbSQL& db)
{
    KsefHeldCertificate held;
    std::string error;
    return KsefCertificateStore(db).Find(KsefCertificateType::kAuthentication, &held, &error) ? kCertificate : kToken;
}
