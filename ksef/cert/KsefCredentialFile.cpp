/*
 * Turns files on disk into a credential, or into a key alone. Read and ReadKey choose between two
 * routes: a PKCS#12 container goes through ReadPkcs12, while separate files are handed to the
 * certificate's and the key's own parsers. Slurp sits under both routes and caps the size before
 * anything is parsed. Whether key and certificate belong together is not tested here.
 */
#include "ksef/cert/KsefCredentialFile.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// No certificate or key file is anywhere near this.
const long kMaxFileBytes = 1 << 20;

// A null certificate means that only the key is wanted; a container without a certificate is then
// accepted.
bool ReadPkcs12(const std::string& path, const std::string& password, KsefPrivateKey* key,
                KsefCertificate* certificate, std::string* error)
{
    std::string bytes;
    if (!KsefCredentialFile::Slurp(path, &bytes, error))
        return false;
    // The BIO reads straight from bytes without copying, so bytes must outlive it. The cast to int
    // cannot overflow, since Slurp refuses anything above 1048576 bytes.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())),
                                                  BIO_free);
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12_bio(bio.get(), nullptr), PKCS12_free);
    if (!p12) {
        ERR_clear_error();
        *error = path + ": to nie jest plik PKCS#12 (.p12, .pfx)";
        return false;
    }
    // Testing the MAC first tells a wrong password from a container that cannot be opened for
    // another reason. A file with no MAC skips this test and goes straight to PKCS12_parse.
    if (PKCS12_mac_present(p12.get()) &&
        PKCS12_verify_mac(p12.get(), password.c_str(), static_cast<int>(password.size())) != 1) {
        ERR_clear_error();
        *error = path + ": złe hasło pliku PKCS#12";
        return false;
    }
    EVP_PKEY* pkey = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const bool parsed = PKCS12_parse(p12.get(), password.c_str(), &pkey, &cert, &chain) == 1;
    // The additional certificates are not used, so they are freed at once; a null chain is
    // allowed.
    sk_X509_pop_free(chain, X509_free);
    // OpenSSL keeps errors in a per-thread queue, where leftovers could be taken for the failure
    // of a later call.
    ERR_clear_error();
    *key = KsefPrivateKey::Adopt(pkey);
    std::string der;
    if (cert != nullptr) {
        unsigned char* out = nullptr;
        // With out null, i2d_X509 allocates the buffer itself, hence OPENSSL_free below. Going
        // through DER lets Load serve this route too.
        const int length = i2d_X509(cert, &out);
        if (length > 0)
            der.assign(reinterpret_cast<char*>(out), static_cast<size_t>(length));
        OPENSSL_free(out);
        X509_free(cert);
    }
    if (!parsed || !key->IsLoaded()) {
        *error = path + (parsed ? ": plik PKCS#12 nie zawiera klucza prywatnego"
                                : ": nie można otworzyć pliku PKCS#12 (złe hasło albo nieobsługiwane szyfrowanie)");
        return false;
    }
    if (certificate == nullptr)
        return true;
    if (der.empty()) {
        *error = path + ": plik PKCS#12 nie zawiera certyfikatu";
        return false;
    }
    return certificate->Load(der, error);
}

} // namespace

bool KsefCredentialFile::Slurp(const std::string& path, std::string* bytes, std::string* error)
{
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        *error = path + ": " + (errno == ENOENT ? "nie ma takiego pliku" : std::strerror(errno));
        return false;
    }
    bytes->clear();
    char buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes->append(buffer, got);
        // Checked after each block, so at most 8192 bytes beyond the limit are held.
        if (bytes->size() > static_cast<size_t>(kMaxFileBytes)) {
            *error = path + ": plik jest za duży na certyfikat albo klucz";
            return false;
        }
    }
    // fread returns 0 both at the end of the file and on a failure; ferror tells them apart.
    if (std::ferror(file.get())) {
        *error = path + ": nie można odczytać pliku";
        return false;
    }
    return true;
}

bool KsefCredentialFile::ReadKey(const std::string& path, bool pkcs12, const std::string& password,
                                 KsefPrivateKey* key, std::string* error)
{
    if (pkcs12)
        return ReadPkcs12(path, password, key, nullptr, error);
    std::string bytes;
    if (!Slurp(path, &bytes, error))
        return false;
    const bool read = KsefPrivateKey::FromEncrypted(bytes, password, key, error);
    // Wiped before the result is looked at, so a failed read clears the buffer too.
    OPENSSL_cleanse(&bytes[0], bytes.size());
    // FromEncrypted sees only bytes and cannot name the file, so the path is put in front here.
    if (!read)
        *error = path + ": " + *error;
    return read;
}

bool KsefCredentialFile::Read(const KsefCredentialFiles& files, const std::string& password,
                              KsefCredential* credential, std::string* error)
{
    if (files.IsPkcs12())
        return ReadPkcs12(files.pkcs12Path, password, &credential->key, &credential->certificate, error);
    if (files.certificatePath.empty() || files.keyPath.empty()) {
        *error = "podaj plik certyfikatu i plik klucza prywatnego albo jeden plik PKCS#12";
        return false;
    }
    std::string bytes;
    if (!Slurp(files.certificatePath, &bytes, error))
        return false;
    if (!credential->certificate.Load(bytes, error)) {
        *error = files.certificatePath + ": " + *error;
        return false;
    }
    return ReadKey(files.keyPath, false, password, &credential->key, error);
}
