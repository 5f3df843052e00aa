/*
 * Makes the KOD II link and signs it. Link checks the address, NIPs, hash and credential before
 * any signing, then builds the text to sign and hands it to Sign, which works with RSA or EC keys.
 * An EC signature goes on through FixedField, because OpenSSL gives it as DER while the link needs
 * fixed-width bytes. Nothing is kept between calls, and the link is written only once everything
 * has succeeded.
 */
#include "ksef/cert/KsefCertificateCode.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>

#include "ksef/api/KsefCrypto.h"

namespace {

// Bytes of R and of S for P-256.
constexpr int kHalf = 32;
constexpr int kSaltBytes = 32;

bool Fail(std::string* error, const std::string& text)
{
    // Errors left in OpenSSL's per-thread queue could later be taken for the cause of some
    // unrelated failure.
    ERR_clear_error();
    *error = text;
    return false;
}

bool TenDigits(const std::string& nip)
{
    return nip.size() == 10 && nip.find_first_not_of("0123456789") == std::string::npos;
}

// The ECDSA signature's DER SEQUENCE as R || S.
bool FixedField(const std::string& der, std::string* fixed)
{
    const unsigned char* at = reinterpret_cast<const unsigned char*>(der.data());
    // d2i_ECDSA_SIG moves the pointer it is given, hence the separate variable at.
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> signature(
        d2i_ECDSA_SIG(nullptr, &at, static_cast<long>(der.size())), ECDSA_SIG_free);
    if (!signature)
        return false;
    const BIGNUM *r = nullptr, *s = nullptr;
    ECDSA_SIG_get0(signature.get(), &r, &s);
    fixed->assign(2 * kHalf, '\0');
    unsigned char* out = reinterpret_cast<unsigned char*>(&(*fixed)[0]);
    // BN_bn2binpad pads with zeros on the left, so an R of 31 bytes still fills 32 and S always
    // starts at byte 32. A number too big for its half gives -1 and so false.
    return BN_bn2binpad(r, out, kHalf) == kHalf && BN_bn2binpad(s, out + kHalf, kHalf) == kHalf;
}

bool Sign(EVP_PKEY* key, const std::string& text, std::string* signature)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_PKEY_CTX* settings = nullptr;
    if (!context || EVP_DigestSignInit(context.get(), &settings, EVP_sha256(), nullptr, key) != 1)
        return false;
    const bool rsa = EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA;
    // These settings belong to the context made by EVP_DigestSignInit, so they must come after it
    // and before signing. An EC key takes none of them.
    if (rsa && (EVP_PKEY_CTX_set_rsa_padding(settings, RSA_PKCS1_PSS_PADDING) != 1 ||
                EVP_PKEY_CTX_set_rsa_mgf1_md(settings, EVP_sha256()) != 1 ||
                EVP_PKEY_CTX_set_rsa_pss_saltlen(settings, kSaltBytes) != 1))
        return false;
    size_t size = 0;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(text.data());
    // With no buffer this only gives the greatest possible size. A DER ECDSA signature varies in
    // length, so the second call sets the real size and made is cut to it.
    if (EVP_DigestSign(context.get(), nullptr, &size, data, text.size()) != 1)
        return false;
    std::string made(size, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(&made[0]), &size, data, text.size()) != 1)
        return false;
    made.resize(size);
    if (rsa) {
        *signature = made;
        return true;
    }
    return FixedField(made, signature);
}

} // namespace

bool KsefCertificateCode::Link(const std::string& qrBase, const std::string& contextNip,
                               const std::string& sellerNip, const KsefCredential& credential,
                               const std::string& sha256Base64, std::string* link, std::string* error)
{
    const std::string scheme = "https://";
    std::string hash;
    // rfind from position 0 can match only at the start, so this is a prefix test. The hash is
    // measured after decoding: 32 bytes, the length of a SHA-256.
    if (qrBase.rfind(scheme, 0) != 0 || !TenDigits(contextNip) || !TenDigits(sellerNip) ||
        !KsefCrypto::DecodeBase64(sha256Base64, &hash) || hash.size() != 32)
        return Fail(error, "nie można zbudować KODU II: nieprawidłowy NIP, adres albo skrót faktury");
    if (!credential.IsLoaded() || credential.certificate.Type() != KsefCertificateType::kOffline)
        return Fail(error, "KOD II podpisuje się tylko certyfikatem KSeF typu Offline z jego kluczem");
    const EVP_PKEY* key = credential.key.Handle();
    const bool ec = EVP_PKEY_get_base_id(key) == EVP_PKEY_EC;
    // FixedField has room for 32 bytes a number; a 384-bit key would need 48.
    if (ec && EVP_PKEY_get_bits(key) != 256)
        return Fail(error, "klucz EC certyfikatu Offline nie jest kluczem P-256");
    // What is signed: the link without its scheme.
    const std::string path = qrBase.substr(scheme.size()) + "/certificate/Nip/" + contextNip + "/" + sellerNip + "/" +
                             credential.certificate.SerialHex() + "/" + KsefCrypto::Base64Url(hash);
    std::string signature;
    if (!Sign(credential.key.Handle(), path, &signature))
        return Fail(error, "nie można podpisać KODU II kluczem certyfikatu Offline");
    *link = scheme + path + "/" + KsefCrypto::Base64Url(signature);
    return true;
}
