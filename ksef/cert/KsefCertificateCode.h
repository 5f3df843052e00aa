#pragma once
#include <string>

#include "ksef/cert/KsefCredential.h"

// KOD II of an invoice issued offline: the link that lets anyone check, at KSeF, who
// issued it and that the issuer may issue it for the seller,
// <qrBase>/certificate/Nip/<context NIP>/<seller NIP>/<serial>/<SHA-256 Base64URL>/<signature>.
// The signature is over the link without "https://" (and no "/" at its end), made with the
// private key of the firm's KSeF certificate of type Offline: RSASSA-PSS with SHA-256,
// MGF1 SHA-256 and a 32-byte salt for an RSA key; ECDSA P-256 with SHA-256 as R || S (32
// bytes each, IEEE P1363) for an EC key; Base64URL either way.
class KsefCertificateCode {
public:
    // The signed link; false with a Polish reason when a part is malformed, the
    // credential is not an Offline one with its key, or signing fails.
    static bool Link(const std::string& qrBase, const std::string& contextNip, const std::string& sellerNip,
                     const KsefCredential& credential, const std::string& sha256Base64, std::string* link,
                     std::string* error);
};
