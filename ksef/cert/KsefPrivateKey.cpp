#include "ksef/cert/KsefPrivateKey.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>

namespace {

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

const size_t kMaxPassword = 1023;

// Hands the password to OpenSSL's PEM reader.
int GivePassword(char* buffer, int size, int /*writing*/, void* password)
{
    const std::string& text = *static_cast<const std::string*>(password);
    if (size <= 0 || text.size() >= static_cast<size_t>(size))
        return -1;
    std::memcpy(buffer, text.data(), text.size());
    return static_cast<int>(text.size());
}

bool Fail(std::string* error, const std::string& text)
{
    ERR_clear_error();
    *error = text;
    return false;
}

bool InTheClear(const std::string& bytes)
{
    return bytes.find("-----BEGIN PRIVATE KEY-----") != std::string::npos ||
           ((bytes.find("-----BEGIN RSA PRIVATE KEY-----") != std::string::npos ||
             bytes.find("-----BEGIN EC PRIVATE KEY-----") != std::string::npos) &&
            bytes.find("ENCRYPTED") == std::string::npos);
}

} // namespace

KsefPrivateKey KsefPrivateKey::Adopt(EVP_PKEY* key)
{
    KsefPrivateKey adopted;
    if (key != nullptr)
        adopted.fKey.reset(key, EVP_PKEY_free);
    return adopted;
}

bool KsefPrivateKey::Generate(Algorithm algorithm, KsefPrivateKey* key, std::string* error)
{
    EVP_PKEY* made = algorithm == kEcP256 ? EVP_EC_gen("P-256") : EVP_RSA_gen(2048);
    if (made == nullptr)
        return Fail(error, "nie można utworzyć pary kluczy");
    *key = Adopt(made);
    return true;
}

bool KsefPrivateKey::FromEncrypted(const std::string& bytes, const std::string& password, KsefPrivateKey* key,
                                   std::string* error)
{
    if (InTheClear(bytes))
        return Fail(error, "klucz prywatny nie jest zaszyfrowany hasłem; zapisz go zaszyfrowanego (PKCS#8 z hasłem)");
    if (password.size() > kMaxPassword)
        return Fail(error, "za długie hasło klucza");
    const bool pem = bytes.find("-----BEGIN") != std::string::npos;
    if (pem && bytes.find("ENCRYPTED") == std::string::npos)
        return Fail(error, "to nie jest klucz prywatny (PEM PKCS#8)");
    Bio bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())), BIO_free);
    std::string given = password;
    EVP_PKEY* loaded = pem ? PEM_read_bio_PrivateKey(bio.get(), nullptr, GivePassword, &given)
                           : d2i_PKCS8PrivateKey_bio(bio.get(), nullptr, GivePassword, &given);
    OPENSSL_cleanse(&given[0], given.size());
    if (loaded == nullptr) {
        // An encrypted key that does not open is a wrong password; anything else is no key.
        return Fail(error, pem ? "złe hasło klucza prywatnego" : "to nie jest klucz prywatny (PKCS#8) albo hasło jest złe");
    }
    *key = Adopt(loaded);
    ERR_clear_error();
    return true;
}

bool KsefPrivateKey::EncryptedPem(const std::string& password, std::string* pem, std::string* error) const
{
    if (!fKey || password.empty())
        return Fail(error, password.empty() ? "hasło klucza nie może być puste" : "brak klucza");
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    std::string given = password;
    const int written = PEM_write_bio_PKCS8PrivateKey(bio.get(), fKey.get(), EVP_aes_256_cbc(), nullptr, 0,
                                                      GivePassword, &given);
    OPENSSL_cleanse(&given[0], given.size());
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    if (written != 1 || length <= 0)
        return Fail(error, "nie można zaszyfrować klucza prywatnego");
    pem->assign(data, static_cast<size_t>(length));
    return true;
}

bool KsefPrivateKey::Matches(const KsefCertificate& certificate) const
{
    const bool same = fKey && certificate.IsLoaded() && X509_check_private_key(certificate.Handle(), fKey.get()) == 1;
    ERR_clear_error();
    return same;
}

bool KsefPrivateKey::IsRsa() const
{
    return fKey && EVP_PKEY_get_base_id(fKey.get()) == EVP_PKEY_RSA;
}

std::string KsefPrivateKey::Describe() const
{
    if (!fKey)
        return std::string();
    const int bits = EVP_PKEY_get_bits(fKey.get());
    switch (EVP_PKEY_get_base_id(fKey.get())) {
    case EVP_PKEY_RSA:
        return "RSA " + std::to_string(bits);
    case EVP_PKEY_EC:
        return "EC " + std::to_string(bits);
    default:
        return "nieznany";
    }
}

bool KsefPrivateKey::StrongEnough(std::string* error) const
{
    if (!fKey)
        return Fail(error, "brak klucza");
    const int bits = EVP_PKEY_get_bits(fKey.get());
    switch (EVP_PKEY_get_base_id(fKey.get())) {
    case EVP_PKEY_RSA:
        if (bits < 2048)
            return Fail(error, "klucz RSA ma " + std::to_string(bits) + " bitów; KSeF przyjmuje co najmniej 2048");
        return true;
    case EVP_PKEY_EC:
        if (bits < 256)
            return Fail(error, "krzywa klucza EC ma " + std::to_string(bits) +
                                   " bitów; KSeF przyjmuje co najmniej 256");
        return true;
    default:
        return Fail(error, "nieobsługiwany rodzaj klucza (KSeF przyjmuje RSA i EC)");
    }
}
