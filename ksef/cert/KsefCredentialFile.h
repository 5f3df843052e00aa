#pragma once
#include <string>

#include "ksef/cert/KsefCredential.h"

// Where a firm's certificate is: two files (the certificate, PEM or DER, and its
// encrypted PKCS#8 key), or one PKCS#12 file (.p12, .pfx) holding both.
struct KsefCredentialFiles {
    std::string certificatePath, keyPath;
    std::string pkcs12Path;

    bool IsPkcs12() const { return !pkcs12Path.empty(); }
    // The file the key is read from.
    const std::string& KeyFile() const { return IsPkcs12() ? pkcs12Path : keyPath; }
};

// Reads the certificate files a firm has. Every failure is a Polish reason naming the
// file; nothing is kept anywhere by reading.
class KsefCredentialFile {
public:
    // The pair in files opened with password. Checks only that the files are what they
    // should be (see KsefCredential::Check for the rest).
    static bool Read(const KsefCredentialFiles& files, const std::string& password, KsefCredential* credential,
                     std::string* error);
    // The private key alone, from an encrypted PKCS#8 file or (pkcs12) a PKCS#12 file.
    static bool ReadKey(const std::string& path, bool pkcs12, const std::string& password, KsefPrivateKey* key,
                        std::string* error);
    // A file's bytes; false with the reason (missing, unreadable, too large for a key).
    static bool Slurp(const std::string& path, std::string* bytes, std::string* error);
};
