#pragma once
#include <memory>
#include <string>

#include "ksef/cert/KsefCertificate.h"

typedef struct evp_pkey_st EVP_PKEY;

// A private key in memory, loaded from its password-protected form or made on this
// machine. Copies share the key. It leaves the process only encrypted (EncryptedPem).
class KsefPrivateKey {
public:
    enum Algorithm { kEcP256, kRsa2048 };

    // A new key pair, made here with OpenSSL.
    static bool Generate(Algorithm algorithm, KsefPrivateKey* key, std::string* error);
    // From an encrypted PKCS#8 key (PEM, or DER) and its password. A key stored in the
    // clear is refused, and so is a wrong password; each with a Polish reason.
    static bool FromEncrypted(const std::string& bytes, const std::string& password, KsefPrivateKey* key,
                              std::string* error);
    // Takes key (owned from then on).
    static KsefPrivateKey Adopt(EVP_PKEY* key);

    bool IsLoaded() const { return fKey != nullptr; }
    EVP_PKEY* Handle() const { return fKey.get(); }

    // The key as encrypted PKCS#8 PEM (AES-256-CBC, PBKDF2) under password.
    bool EncryptedPem(const std::string& password, std::string* pem, std::string* error) const;
    // True when this is the private half of certificate's public key.
    bool Matches(const KsefCertificate& certificate) const;
    // False with the reason for a key KSeF does not take: RSA under 2048 bits, an
    // elliptic curve under 256, any other kind.
    bool StrongEnough(std::string* error) const;
    bool IsRsa() const;
    // "RSA 2048" or "EC 256".
    std::string Describe() const;

private:
    std::shared_ptr<EVP_PKEY> fKey;
};
