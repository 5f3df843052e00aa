/*
 * Decides whether a certificate and its key can do a given job, and words the refusal for the
 * user. Check goes from the basic tests to the particular ones and stops at the first that fails,
 * so error holds a single reason. Its last test is ValidityProblem, which also works on a
 * certificate without a key.
 */
#include "ksef/cert/KsefCredential.h"

std::string KsefCredential::Name(const KsefCertificate& certificate)
{
    return std::string("certyfikat KSeF ") + KsefCertificate::TypeLabel(certificate.Type()) + " nr " +
           certificate.SerialHex();
}

std::string KsefCredential::Name() const
{
    return Name(certificate);
}

std::string KsefCredential::ValidityProblem(const KsefCertificate& certificate, long long now)
{
    // Both ends count as valid: with ValidFrom 1000 and ValidTo 2000, 999 is too early, 1000 and
    // 2000 pass, and 2001 has expired.
    if (now < certificate.ValidFrom())
        return Name(certificate) + " jest ważny dopiero od " + KsefCertificate::When(certificate.ValidFrom());
    if (now > certificate.ValidTo())
        return Name(certificate) + " wygasł " + KsefCertificate::When(certificate.ValidTo()) +
               "; wczytaj nowy certyfikat albo wystąp o nowy";
    return std::string();
}

bool KsefCredential::Check(KsefCertificateType wanted, long long now, std::string* error) const
{
    if (!IsLoaded()) {
        *error = "brak certyfikatu albo klucza";
        return false;
    }
    if (!key.Matches(certificate)) {
        *error = "klucz prywatny nie pasuje do certyfikatu (to klucz innego certyfikatu)";
        return false;
    }
    if (!key.StrongEnough(error))
        return false;
    if (certificate.Type() != wanted) {
        *error = wanted == KsefCertificateType::kAuthentication
                     ? "to certyfikat typu Offline: służy tylko do faktur wystawianych offline, nie do logowania "
                       "w KSeF; do logowania potrzebny jest certyfikat typu Uwierzytelnianie"
                     : "to certyfikat typu Uwierzytelnianie; do faktur offline potrzebny jest certyfikat typu Offline";
        return false;
    }
    *error = ValidityProblem(certificate, now);
    // An empty text means valid, so success also clears whatever error held before.
    return error->empty();
}
