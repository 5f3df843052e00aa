/*
 * Turns a Base64 certificate into an RSA public key and encrypts short texts with it. Load has to
 * succeed before Encrypt gives a result; the key lives in fKey, whose deleter Free hands it back
 * to OpenSSL, and moving the object moves the key.
 */
#include "ksef/api/KsefPublicKey.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "ksef/api/KsefCrypto.h"

void KsefPublicKey::Free::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

KsefPublicKey::KsefPublicKey() = default;
KsefPublicKey::~KsefPublicKey() = default;
KsefPublicKey::KsefPublicKey(KsefPublicKey&&) noexcept = default;
KsefPublicKey& KsefPublicKey::operator=(KsefPublicKey&&) noexcept = default;

bool KsefPublicKey::Load(const std::string& certificateBase64, std::string* error)
{
    // The old key goes first, so a failed Load leaves no key and IsLoaded returns false.
    fKey.reset();
    std::string der;
    if (!KsefCrypto::DecodeBase64(certificateBase64, &der)) {
        *error = "certyfikat klucza publicznego KSeF nie jest w Base64";
        return false;
    }
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(
        d2i_X509(nullptr, &cursor, static_cast<long>(der.size())), X509_free);
    if (!certificate) {
        *error = "nieprawidłowy certyfikat klucza publicznego KSeF";
        return false;
    }
    // The comparison gives 0 when a date cannot be read, so both tests include 0 and refuse such a
    // certificate too.
    if (X509_cmp_current_time(X509_get0_notBefore(certificate.get())) >= 0 ||
        X509_cmp_current_time(X509_get0_notAfter(certificate.get())) <= 0) {
        *error = "certyfikat klucza publicznego KSeF jest nieważny (poza okresem ważności)";
        return false;
    }
    // This is a reference of its own, which must be freed here or handed to fKey; EVP_PKEY_free
    // accepts null.
    EVP_PKEY* key = X509_get_pubkey(certificate.get());
    if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        *error = "certyfikat KSeF nie zawiera klucza RSA";
        return false;
    }
    fKey.reset(key);
    return true;
}

bool KsefPublicKey::Encrypt(const std::string& plain, std::string* cipher) const
{
    if (!fKey)
        return false;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(fKey.get(), nullptr),
                                                                        EVP_PKEY_CTX_free);
    // The first EVP_PKEY_encrypt has no buffer and just asks for the largest output size. OAEP
    // limits the input: with SHA-256 a 2048-bit key takes at most 256 - 2*32 - 2 = 190 bytes, and
    // a longer text makes Encrypt return false.
    size_t length = 0;
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), EVP_sha256()) != 1 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), EVP_sha256()) != 1 ||
        EVP_PKEY_encrypt(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                         plain.size()) != 1)
        return false;
    cipher->assign(length, '\0');
    if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(&(*cipher)[0]), &length,
                         reinterpret_cast<const unsigned char*>(plain.data()), plain.size()) != 1)
        return false;
    cipher->resize(length);
    return true;
}
