#pragma once
#include <string>

#include "ksef/cert/KsefCertificatesApi.h"
#include "ksef/cert/KsefPrivateKey.h"

// A PKCS#10 certificate request (DER) carrying exactly the subject data KSeF gave
// (/certificates/enrollments/data) and the public half of key, signed with key
// (SHA-256). False with the reason.
class KsefCsr {
public:
    static bool Make(const KsefEnrollmentData& data, const KsefPrivateKey& key, std::string* der, std::string* error);
};
