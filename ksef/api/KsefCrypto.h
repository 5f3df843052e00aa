#pragma once
#include <string>

// The few primitives KSeF asks for, through OpenSSL 3's EVP: SHA-256, Base64, random
// bytes and AES-256-CBC with PKCS#7 padding. Strings hold raw bytes.
class KsefCrypto {
public:
    static std::string Sha256(const std::string& data);
    static std::string Base64(const std::string& data);
    // Upper-case hexadecimal of the bytes.
    static std::string Hex(const std::string& data);
    // The URL-safe form without padding (the verification link's hash).
    static std::string Base64Url(const std::string& data);
    // False when text is not Base64.
    static bool DecodeBase64(const std::string& text, std::string* data);
    // Overwrites a secret's bytes, then empties it.
    static void Wipe(std::string* secret);
    // Cryptographically strong random bytes; false when the generator fails.
    static bool Random(size_t count, std::string* bytes);
    // AES-256-CBC of plain with key (32 bytes) and iv (16 bytes), PKCS#7 padded.
    static bool AesCbcEncrypt(const std::string& key, const std::string& iv, const std::string& plain,
                              std::string* cipher);
    // The other way; false when the key or iv has the wrong size, or cipher is not a
    // whole number of blocks ending in valid padding (a wrong key, damaged bytes).
    static bool AesCbcDecrypt(const std::string& key, const std::string& iv, const std::string& cipher,
                              std::string* plain);
};
