#pragma once
#include <memory>
#include <string>

typedef struct x509_st X509;

// What a certificate is for, by its keyUsage: Digital Signature logs into KSeF,
// Non-Repudiation seals invoices issued offline (KOD II). KSeF gives each certificate
// one of the two.
enum class KsefCertificateType { kAuthentication, kOffline };

// One X.509 certificate (a KSeF certificate, or a qualified one) and what the program
// shows and sends of it. Copies share the certificate; it never changes.
class KsefCertificate {
public:
    // From PEM or DER bytes; false with a Polish reason when they hold no certificate.
    bool Load(const std::string& bytes, std::string* error);
    bool IsLoaded() const { return fCert != nullptr; }

    const std::string& Der() const { return fDer; }
    std::string Pem() const;
    X509* Handle() const { return fCert.get(); }

    KsefCertificateType Type() const { return fType; }
    // The owner as the certificate names it: commonName, else organizationName.
    const std::string& OwnerName() const { return fOwner; }
    // The owner's NIP (organizationIdentifier VATPL-…, serialNumber TINPL-…/NIP…) or
    // PESEL (serialNumber PNOPL-…/PESEL…); empty when the certificate carries none.
    const std::string& Nip() const { return fNip; }
    const std::string& Pesel() const { return fPesel; }
    // The serial number as KSeF writes it (hexadecimal, upper case) and in decimal.
    const std::string& SerialHex() const { return fSerialHex; }
    const std::string& SerialDecimal() const { return fSerialDecimal; }
    // The issuer's distinguished name (RFC 4514, UTF-8).
    const std::string& IssuerName() const { return fIssuer; }
    // Seconds since 1970.
    long long ValidFrom() const { return fValidFrom; }
    long long ValidTo() const { return fValidTo; }
    // SHA-256 of the DER bytes, upper-case hexadecimal.
    const std::string& Fingerprint() const { return fFingerprint; }

    // "Uwierzytelnianie" or "Offline".
    static const char* TypeLabel(KsefCertificateType type);
    // "authentication" or "offline", as stored and as the command line takes it.
    static const char* TypeName(KsefCertificateType type);
    // The type called name (TypeName), false for any other text.
    static bool ParseType(const std::string& name, KsefCertificateType* type);
    // "2027-01-02 14:05" of seconds since 1970, in local time.
    static std::string When(long long seconds);
    // "2027-01-02T13:05:00Z" of seconds since 1970.
    static std::string Utc(long long seconds);

private:
    bool Read(std::string* error);

    std::shared_ptr<X509> fCert;
    std::string fDer;
    KsefCertificateType fType = KsefCertificateType::kAuthentication;
    std::string fOwner, fNip, fPesel, fSerialHex, fSerialDecimal, fIssuer, fFingerprint;
    long long fValidFrom = 0, fValidTo = 0;
};
