#include "ksef/cert/KsefLoginChoice.h"

#include <ctime>

#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefToken.h"
#include "ksef/cert/KsefCertificateStore.h"

KsefLogin::Way KsefLoginChoice::WayOf(const std::string& setting)
{
    return setting == "token" ? KsefLogin::kToken : KsefLogin::kCertificate;
}

KsefLoginChoice::Result KsefLoginChoice::Prepare(dbSQL& db, KsefLogin::Way way, const std::string& environment,
                                                 const std::string& nip, KsefLogin* login, std::string* error)
{
    error->clear();
    if (way == KsefLogin::kToken) {
        std::string token;
        const bool found = KsefToken::Find(environment, nip, &token, error);
        if (found)
            *login = KsefLogin::WithToken(token);
        KsefCrypto::Wipe(&token);
        return found ? kReady : kFailed;
    }
    KsefCertificateStore store(db);
    KsefHeldCertificate held;
    if (!store.Find(KsefCertificateType::kAuthentication, &held, error)) {
        if (error->empty())
            *error = "nie wczytano certyfikatu KSeF do logowania — wczytaj go w oknie „Ustawienia KSeF...” "
                     "(„Wczytaj...”) albo wybierz „Logowanie: tokenem KSeF”";
        return kFailed;
    }
    // An expired one is said by Open, without asking for its password first.
    if (KsefCertificateStore::NeedsPassword(held) &&
        KsefCredential::ValidityProblem(held.certificate, static_cast<long long>(std::time(nullptr))).empty())
        return kNeedsPassword;
    KsefCredential credential;
    if (!store.Open(KsefCertificateType::kAuthentication, "", &credential, error))
        return kFailed;
    *login = KsefLogin::WithCertificate(credential);
    return kReady;
}
