#pragma once
#include <string>

#include "ksef/cert/KsefCredential.h"

// What a XAdES login says: KSeF's challenge, the NIP of the firm logged into and how
// KSeF is to tell who signs (the NIP or PESEL in the certificate, or, when it carries
// neither, the certificate's fingerprint).
struct KsefAuthRequest {
    std::string challenge;
    std::string contextNip;
    bool byFingerprint = false;
    long long signingTime = 0; // seconds since 1970
};

// Builds the AuthTokenRequest document (KSeF's auth schema v2.1) and signs it enveloped,
// XAdES-BES, with libxmlsec1: SignedInfo in exclusive C14N, RSA PKCS#1 v1.5 SHA-256 or
// ECDSA SHA-256, a reference to the document (enveloped-signature + exclusive C14N,
// SHA-256) and one to xades:SignedProperties (SigningTime, SigningCertificate with the
// certificate's SHA-256 and issuer/serial), the certificate in KeyInfo. Thread-safe.
class KsefXadesSigner {
public:
    static bool SignAuthRequest(const KsefAuthRequest& request, const KsefCredential& credential, std::string* xml,
                                std::string* error);
    // The document's namespace.
    static const char* const kNamespace;
};
