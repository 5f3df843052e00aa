#pragma once
#include <map>
#include <string>
#include <vector>

#include "ksef/api/KsefClient.h"

// How many certificates the firm may still ask for and hold.
struct KsefCertificateLimits {
    bool canRequest = false;
    int enrollmentRemaining = 0, enrollmentLimit = 0;
    int certificateRemaining = 0, certificateLimit = 0;
};

// One of the firm's certificates as KSeF lists it.
struct KsefListedCertificate {
    std::string serial, name, type, commonName, status, validFrom, validTo;
    // "aktywny", "unieważniony", ...
    std::string StatusLabel() const;
    // "Uwierzytelnianie" or "Offline".
    std::string TypeLabel() const;
};

// The subject data a certificate request must carry (X.500 attributes by KSeF's field
// names: commonName, givenName, surname, serialNumber, organizationName,
// organizationIdentifier, uniqueIdentifier, countryName). givenName may be several.
using KsefEnrollmentData = std::map<std::string, std::vector<std::string>>;

// The certificate calls of KSeF API 2.0 (certyfikaty-KSeF.md) through an authenticated
// client. Every answer is checked before it is believed.
class KsefCertificatesApi {
public:
    explicit KsefCertificatesApi(KsefClient& client) : fClient(client) {}

    KsefOutcome Limits(KsefCertificateLimits* limits);
    KsefOutcome EnrollmentData(KsefEnrollmentData* data);
    // type "Authentication" or "Offline"; csr is the request's DER.
    KsefOutcome Enroll(const std::string& name, const std::string& type, const std::string& csr,
                       std::string* reference);
    // code 100 (in progress), 200 (serial set) or a refusal with its description.
    KsefOutcome EnrollmentStatus(const std::string& reference, int* code, std::string* serial,
                                 std::string* description);
    KsefOutcome Retrieve(const std::string& serial, std::string* der, std::string* type);
    KsefOutcome Query(std::vector<KsefListedCertificate>* certificates);
    KsefOutcome Revoke(const std::string& serial);

    // True for a serial number as KSeF writes them (sixteen hexadecimal digits).
    static bool IsSerial(const std::string& serial);

private:
    KsefClient& fClient;
};
