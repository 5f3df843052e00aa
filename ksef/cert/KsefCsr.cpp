/*
 * Builds the certificate request in memory with OpenSSL and returns its DER bytes. Each step runs
 * only while ok still holds, so the first failure skips the rest and ends in the one common
 * message. der is written only on success.
 */
#include "ksef/cert/KsefCsr.h"

#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <memory>

bool KsefCsr::Make(const KsefEnrollmentData& data, const KsefPrivateKey& key, std::string* der, std::string* error)
{
    // The attributes in the order KSeF's own requests have them.
    static const std::pair<const char*, int> kFields[] = {
        {"commonName", NID_commonName},   {"givenName", NID_givenName},
        {"surname", NID_surname},         {"organizationName", NID_organizationName},
        {"organizationIdentifier", NID_organizationIdentifier}, {"countryName", NID_countryName},
        {"serialNumber", NID_serialNumber}, {"uniqueIdentifier", NID_x500UniqueIdentifier}};
    std::unique_ptr<X509_REQ, decltype(&X509_REQ_free)> request(X509_REQ_new(), X509_REQ_free);
    std::unique_ptr<X509_NAME, decltype(&X509_NAME_free)> name(X509_NAME_new(), X509_NAME_free);
    bool ok = request && name && key.IsLoaded();
    // Walking the table rather than data fixes the order: the map iterates by name and would put
    // countryName before givenName. Fields absent from data are skipped.
    for (const auto& field : kFields) {
        auto found = data.find(field.first);
        if (!ok || found == data.end())
            continue;
        // Position -1 with set 0 appends each value as an RDN of its own, so two given names
        // become two givenName entries in their order.
        for (const std::string& value : found->second)
            ok = ok && X509_NAME_add_entry_by_NID(name.get(), field.second, MBSTRING_UTF8,
                                                  reinterpret_cast<const unsigned char*>(value.c_str()),
                                                  static_cast<int>(value.size()), -1, 0) == 1;
    }
    // Version 0 is how PKCS#10 encodes v1. Signing comes last because the signature covers the
    // version, subject and public key.
    ok = ok && X509_REQ_set_version(request.get(), 0) == 1 && X509_REQ_set_subject_name(request.get(), name.get()) == 1 &&
         X509_REQ_set_pubkey(request.get(), key.Handle()) == 1 &&
         X509_REQ_sign(request.get(), key.Handle(), EVP_sha256()) > 0;
    unsigned char* bytes = nullptr;
    // i2d_X509_REQ allocates the buffer because bytes is null, hence OPENSSL_free below.
    const int length = ok ? i2d_X509_REQ(request.get(), &bytes) : 0;
    if (length <= 0) {
        *error = "nie można przygotować wniosku certyfikacyjnego (CSR)";
        return false;
    }
    der->assign(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
    OPENSSL_free(bytes);
    return true;
}
