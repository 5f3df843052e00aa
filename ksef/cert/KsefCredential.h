#pragma once
#include <string>

#include "ksef/cert/KsefCertificate.h"
#include "ksef/cert/KsefPrivateKey.h"

// A certificate with its private key: what signs a login (Authentication) or an
// offline invoice's KOD II (Offline).
struct KsefCredential {
    KsefCertificate certificate;
    KsefPrivateKey key;

    bool IsLoaded() const { return certificate.IsLoaded() && key.IsLoaded(); }

    // False with a Polish reason when the pair cannot serve as `wanted` at time now
    // (seconds since 1970): the key is not the certificate's, too weak, the certificate
    // is of the other type, not valid yet or any more.
    bool Check(KsefCertificateType wanted, long long now, std::string* error) const;
    // "certyfikat KSeF Uwierzytelnianie nr 0123…" for messages.
    std::string Name() const;

    // The validity part of Check: "certyfikat … wygasł 2026-12-31 23:59" or empty.
    static std::string ValidityProblem(const KsefCertificate& certificate, long long now);
    static std::string Name(const KsefCertificate& certificate);
};
