/*
 * Reads an X.509 certificate, PEM or DER, and draws from it what the program shows and decides by:
 * owner, NIP or PESEL, issuer, serial number, validity and type. Load turns the bytes into an
 * OpenSSL object and hands over to Read, which fills the fields once, so they describe the
 * certificate of the last successful load. Pem writes the held object out again. The remaining
 * functions translate types and times and need no certificate.
 */
#include "ksef/cert/KsefCertificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <ctime>

#include "ksef/api/KsefCrypto.h"

namespace {

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

std::string Hex(const unsigned char* bytes, size_t count)
{
    return KsefCrypto::Hex(std::string(reinterpret_cast<const char*>(bytes), count));
}

std::string Utf8(const ASN1_STRING* value)
{
    unsigned char* text = nullptr;
    // A failed conversion gives a negative length and leaves the pointer null, which OPENSSL_free
    // accepts.
    const int length = ASN1_STRING_to_UTF8(&text, value);
    std::string result = length > 0 ? std::string(reinterpret_cast<char*>(text), static_cast<size_t>(length)) : "";
    OPENSSL_free(text);
    return result;
}

// The first value of the attribute nid in name, or "".
std::string Attribute(const X509_NAME* name, int nid)
{
    // Both "not there" and "unknown attribute" come back as negative numbers.
    const int at = X509_NAME_get_index_by_NID(name, nid, -1);
    return at < 0 ? std::string() : Utf8(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
}

// As KSeF reads identifiers: after one of the prefixes, the first run of `digits`
// digits ("VATPL-5265877635", "TINPL-…", "PNOPL-…").
std::string Identifier(const std::string& text, std::initializer_list<const char*> prefixes, size_t digits)
{
    // Prefixes are tried in the order given, not in the order they occur in the text; one without
    // enough digits after it gives way to the next.
    for (const char* prefix : prefixes) {
        const size_t start = text.find(prefix);
        if (start == std::string::npos)
            continue;
        // The bound keeps a whole window of digits inside the text. Shorter runs are passed over
        // and a longer one is cut: for ten digits, "TINPL-12-12345678901" gives "1234567890".
        for (size_t i = start + std::char_traits<char>::length(prefix); i + digits <= text.size(); i++) {
            size_t run = 0;
            while (run < digits && std::isdigit(static_cast<unsigned char>(text[i + run])))
                run++;
            if (run == digits)
                return text.substr(i, digits);
        }
    }
    return std::string();
}

long long Seconds(const ASN1_TIME* time)
{
    std::tm parts{};
    // An absent or unreadable time becomes 0, the same value as the start of 1970. The parts are
    // in UTC, hence timegm and not mktime.
    return time != nullptr && ASN1_TIME_to_tm(time, &parts) == 1 ? static_cast<long long>(timegm(&parts)) : 0;
}

// RFC 4514: the last RDN first, the attribute types it names by their short names,
// any other by its dotted OID; OpenSSL escapes the values (UTF-8 kept as it is).
std::string NameText(const X509_NAME* name)
{
    static const std::pair<int, const char*> kShortNames[] = {
        {NID_commonName, "CN"},       {NID_localityName, "L"},      {NID_stateOrProvinceName, "ST"},
        {NID_organizationName, "O"},  {NID_organizationalUnitName, "OU"}, {NID_countryName, "C"},
        {NID_streetAddress, "STREET"}, {NID_domainComponent, "DC"}, {NID_userId, "UID"}};
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    // Set numbers start at 0, so -1 means that nothing has been written yet.
    int lastSet = -1;
    // Walking backwards turns the stored order C, O, CN into "CN=...,O=...,C=...".
    for (int i = X509_NAME_entry_count(name) - 1; i >= 0; i--) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        const int set = X509_NAME_ENTRY_set(entry);
        // Entries with the same set number belong to one multi-valued RDN and are joined by a plus
        // sign.
        if (lastSet != -1)
            BIO_puts(bio.get(), set == lastSet ? "+" : ",");
        lastSet = set;
        const ASN1_OBJECT* object = X509_NAME_ENTRY_get_object(entry);
        const int nid = OBJ_obj2nid(object);
        const char* type = nullptr;
        for (const auto& known : kShortNames)
            if (known.first == nid)
                type = known.second;
        char oid[128];
        // The last argument asks for the numeric form even where OpenSSL knows a name for the
        // object.
        if (type == nullptr && OBJ_obj2txt(oid, sizeof oid, object, 1) > 0)
            type = oid;
        BIO_printf(bio.get(), "%s=", type != nullptr ? type : "");
        ASN1_STRING_print_ex(bio.get(), X509_NAME_ENTRY_get_data(entry), ASN1_STRFLGS_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    }
    char* data = nullptr;
    // The data still belongs to the BIO, so it must be copied before the BIO is freed on return.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return length > 0 ? std::string(data, static_cast<size_t>(length)) : std::string();
}

std::string Formatted(long long seconds, bool local, const char* format)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (local)
        localtime_r(&time, &parts);
    else
        gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

} // namespace

bool KsefCertificate::Load(const std::string& bytes, std::string* error)
{
    // Dropped before anything is read, so after a failed load Pem gives an empty string and not
    // the previous certificate.
    fCert.reset();
    X509* cert = nullptr;
    // The marker may stand anywhere, since the PEM reader skips text and blocks of other kinds
    // before the first certificate. Without it the bytes are taken as DER.
    if (bytes.find("-----BEGIN") != std::string::npos) {
        Bio bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())), BIO_free);
        cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
    } else {
        // d2i_X509 moves the pointer it is given, so it gets a separate one.
        const unsigned char* cursor = reinterpret_cast<const unsigned char*>(bytes.data());
        cert = d2i_X509(nullptr, &cursor, static_cast<long>(bytes.size()));
    }
    if (cert == nullptr) {
        *error = "to nie jest certyfikat (ani PEM, ani DER)";
        return false;
    }
    fCert.reset(cert, X509_free);
    return Read(error);
}

bool KsefCertificate::Read(std::string* error)
{
    unsigned char* der = nullptr;
    // With a null pointer OpenSSL allocates the buffer itself, to be released by OPENSSL_free.
    // Encoding the object again gives DER whichever form was loaded, so the fingerprint is the
    // same for both.
    const int length = i2d_X509(fCert.get(), &der);
    if (length <= 0) {
        fCert.reset();
        *error = "nieczytelny certyfikat";
        return false;
    }
    fDer.assign(reinterpret_cast<char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(fDer.data(), fDer.size(), digest, &size, EVP_sha256(), nullptr);
    fFingerprint = Hex(digest, size);

    const X509_NAME* subject = X509_get_subject_name(fCert.get());
    fOwner = Attribute(subject, NID_commonName);
    // A certificate without a common name is shown under its organization.
    if (fOwner.empty())
        fOwner = Attribute(subject, NID_organizationName);
    const std::string organization = Attribute(subject, NID_organizationIdentifier);
    const std::string serial = Attribute(subject, NID_serialNumber);
    // The organization identifier is asked first, then the serial number attribute of the subject.
    // A PESEL is looked for only when neither gives a NIP, so at most one of the two is set.
    fNip = Identifier(organization, {"VATPL"}, 10);
    if (fNip.empty())
        fNip = Identifier(serial, {"TINPL", "NIP"}, 10);
    fPesel = fNip.empty() ? Identifier(serial, {"PNOPL", "PESEL"}, 11) : std::string();
    fIssuer = NameText(X509_get_issuer_name(fCert.get()));

    const ASN1_INTEGER* number = X509_get0_serialNumber(fCert.get());
    // The same number in two notations: bytes 01 00 give "0100" here and "256" in decimal below.
    fSerialHex = Hex(ASN1_STRING_get0_data(number), static_cast<size_t>(ASN1_STRING_length(number)));
    BIGNUM* big = ASN1_INTEGER_to_BN(number, nullptr);
    char* decimal = big != nullptr ? BN_bn2dec(big) : nullptr;
    fSerialDecimal = decimal != nullptr ? decimal : "";
    // Both calls accept null, so a failed conversion needs no branch of its own and leaves the
    // decimal text empty.
    OPENSSL_free(decimal);
    BN_free(big);

    fValidFrom = Seconds(X509_get0_notBefore(fCert.get()));
    fValidTo = Seconds(X509_get0_notAfter(fCert.get()));
    // No keyUsage at all restricts nothing: such a certificate may sign a login.
    const uint32_t usage = X509_get_key_usage(fCert.get());
    // Offline needs non-repudiation without digital signature; with both bits, or neither, the
    // type is authentication. For a missing extension OpenSSL returns all bits set, which ends
    // there too.
    fType = (usage & KU_DIGITAL_SIGNATURE) == 0 && (usage & KU_NON_REPUDIATION) != 0
                ? KsefCertificateType::kOffline
                : KsefCertificateType::kAuthentication;
    return true;
}

std::string KsefCertificate::Pem() const
{
    if (!fCert)
        return std::string();
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), fCert.get());
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return length > 0 ? std::string(data, static_cast<size_t>(length)) : std::string();
}

const char* KsefCertificate::TypeLabel(KsefCertificateType type)
{
    return type == KsefCertificateType::kOffline ? "Offline" : "Uwierzytelnianie";
}

const char* KsefCertificate::TypeName(KsefCertificateType type)
{
    return type == KsefCertificateType::kOffline ? "offline" : "authentication";
}

// Accepts exactly the words TypeName gives, not the labels, and leaves type untouched on false. A
// new type must be added to this list to be recognised.
bool KsefCertificate::ParseType(const std::string& name, KsefCertificateType* type)
{
    for (KsefCertificateType each : {KsefCertificateType::kAuthentication, KsefCertificateType::kOffline}) {
        if (name == TypeName(each)) {
            *type = each;
            return true;
        }
    }
    return false;
}

// Uses the time zone of the running process, to the minute, while Utc gives seconds and does not
// depend on it: 0 becomes "1970-01-01T00:00:00Z" there.
std::string KsefCertificate::When(long long seconds)
{
    return Formatted(seconds, true, "%Y-%m-%d %H:%M");
}

std::string KsefCertificate::Utc(long long seconds)
{
    return Formatted(seconds, false, "%Y-%m-%dT%H:%M:%SZ");
}
