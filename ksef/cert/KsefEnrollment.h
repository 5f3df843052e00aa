#pragma once
#include <functional>
#include <string>

#include "ksef/api/KsefClient.h"
#include "ksef/cert/KsefCredential.h"
#include "ksef/cert/KsefPrivateKey.h"

// What to ask KSeF for.
struct KsefEnrollmentRequest {
    KsefCertificateType type = KsefCertificateType::kAuthentication;
    std::string name; // the certificate's own name, 5–100 letters, digits, spaces, _ and -
    KsefPrivateKey::Algorithm algorithm = KsefPrivateKey::kEcP256;
};

// Asks KSeF for a certificate (certyfikaty-KSeF.md §1–6) through a client logged in:
// the limits, the subject data, a key pair made on this machine (the private key never
// leaves it), a CSR with exactly that data, the request, its status awaited, the
// certificate fetched and checked to be for this key and of the type asked for.
class KsefEnrollment {
public:
    // Each step, in Polish, as it starts.
    using Progress = std::function<void(const std::string& step)>;

    static KsefOutcome Run(KsefClient& client, const KsefEnrollmentRequest& request, const KsefRetryPolicy& policy,
                           const Progress& progress, KsefCredential* made);
    // False with the reason when KSeF would refuse name.
    static bool CheckName(const std::string& name, std::string* error);
    // "Authentication" or "Offline", as KSeF names the types.
    static const char* KsefType(KsefCertificateType type);
};
