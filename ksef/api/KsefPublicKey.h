#pragma once
#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

// One of the Ministry's public keys, taken from its X.509 certificate (DER, Base64, as
// /security/public-key-certificates gives it), for RSA-OAEP with SHA-256 (MGF1 SHA-256).
class KsefPublicKey {
public:
    KsefPublicKey();
    ~KsefPublicKey();
    KsefPublicKey(KsefPublicKey&&) noexcept;
    KsefPublicKey& operator=(KsefPublicKey&&) noexcept;

    // Loads the certificate; refuses one that is not RSA or is not valid now (its own
    // dates). False with a Polish reason otherwise.
    bool Load(const std::string& certificateBase64, std::string* error);
    bool IsLoaded() const { return fKey != nullptr; }
    // RSA-OAEP SHA-256 of plain.
    bool Encrypt(const std::string& plain, std::string* cipher) const;

private:
    struct Free {
        void operator()(EVP_PKEY* key) const;
    };
    std::unique_ptr<EVP_PKEY, Free> fKey;
};
