/*
 * Wraps OpenSSL's EVP and RAND calls in functions that use std::string as a byte buffer. Nothing
 * is kept between calls. Where OpenSSL writes into a string, the string is first sized for the
 * longest possible result and then cut to the length OpenSSL reports. A failure comes back as
 * false or as an empty string, so callers must look at the result before they use the bytes.
 */
#include "ksef/api/KsefCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

std::string KsefCrypto::Sha256(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A real digest is 32 bytes long, even for empty data, so an empty result can only mean
    // failure.
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return std::string();
    return std::string(reinterpret_cast<char*>(digest), length);
}

std::string KsefCrypto::Base64(const std::string& data)
{
    // Four characters for each started group of three bytes, and one more for the NUL that
    // EVP_EncodeBlock writes. A 32-byte digest gets 4 * 11 + 1 = 45, cut to 44 below.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]),
                                 reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    text.resize(length < 0 ? 0 : static_cast<size_t>(length));
    return text;
}

std::string KsefCrypto::Hex(const std::string& data)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(data.size() * 2);
    // unsigned char keeps c >> 4 within 0..15; a negative signed char would index before the
    // table.
    for (unsigned char c : data) {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

std::string KsefCrypto::Base64Url(const std::string& data)
{
    std::string text = Base64(data);
    // A 32-byte hash has 44 characters ending in one '=', so 43 are left.
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    for (char& c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    return text;
}

bool KsefCrypto::DecodeBase64(const std::string& text, std::string* data)
{
    // Base64 comes in groups of four. Empty text passes and gives empty data, so a caller that
    // expects a certain length checks it afterwards.
    if (text.size() % 4 != 0)
        return false;
    std::string bytes(text.size() / 4 * 3 + 1, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&bytes[0]),
                                 reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0)
        return false;
    // DecodeBlock counts the padding as zero bytes.
    size_t padding = 0;
    // At most two '=' can be padding. "QQ==" decodes to 3 bytes, of which 2 are padding, and 1
    // remains.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && padding < 2; i--)
        padding++;
    bytes.resize(static_cast<size_t>(length) - padding);
    *data = bytes;
    return true;
}

void KsefCrypto::Wipe(std::string* secret)
{
    // The bytes are overwritten before clear(), which only sets the length to 0 and would leave
    // them in the buffer. OPENSSL_cleanse is used because a plain memset may be optimised away.
    if (!secret->empty())
        OPENSSL_cleanse(&(*secret)[0], secret->size());
    secret->clear();
}

bool KsefCrypto::Random(size_t count, std::string* bytes)
{
    // The string has count bytes even when the generator fails, so only the returned value tells
    // whether they are random.
    bytes->assign(count, '\0');
    return RAND_bytes(reinterpret_cast<unsigned char*>(&(*bytes)[0]), static_cast<int>(count)) == 1;
}

bool KsefCrypto::AesCbcEncrypt(const std::string& key, const std::string& iv, const std::string& plain,
                               std::string* cipher)
{
    // EVP reads 32 and 16 bytes through bare pointers and is told no length, so a shorter string
    // would be read past its end.
    if (key.size() != 32 || iv.size() != 16)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                                       reinterpret_cast<const unsigned char*>(key.data()),
                                       reinterpret_cast<const unsigned char*>(iv.data())) != 1)
        return false;
    // PKCS#7 adds 1 to 16 bytes: 20 bytes become 32, and 32 become 48. Size plus 16 is therefore
    // enough for every input.
    cipher->assign(plain.size() + 16, '\0');
    unsigned char* out = reinterpret_cast<unsigned char*>(&(*cipher)[0]);
    int written = 0, last = 0;
    // Update writes the whole blocks and Final the padded last one right behind them. For 20
    // bytes, written is 16 and last is 16.
    if (EVP_EncryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out + written, &last) != 1)
        return false;
    cipher->resize(static_cast<size_t>(written + last));
    return true;
}

bool KsefCrypto::AesCbcDecrypt(const std::string& key, const std::string& iv, const std::string& cipher,
                               std::string* plain)
{
    // Padding makes even an empty plaintext one block long, so an empty cipher cannot be a valid
    // one.
    if (key.size() != 32 || iv.size() != 16 || cipher.empty() || cipher.size() % 16 != 0)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                                       reinterpret_cast<const unsigned char*>(key.data()),
                                       reinterpret_cast<const unsigned char*>(iv.data())) != 1)
        return false;
    // One block more than the input, the room EVP_DecryptUpdate may need with padding on.
    plain->assign(cipher.size() + 16, '\0');
    unsigned char* out = reinterpret_cast<unsigned char*>(&(*plain)[0]);
    int written = 0, last = 0;
    // Parts reach 50 MB, beyond what one call of an int length should be trusted with.
    constexpr size_t kChunk = 1 << 24;
    // The context carries the chaining from one call to the next, so the cut does not change the
    // result: 40 MiB goes in as 16, 16 and 8. Output is appended at written, since a call may give
    // fewer bytes than it took.
    for (size_t at = 0; at < cipher.size(); at += kChunk) {
        const size_t size = std::min(kChunk, cipher.size() - at);
        int chunk = 0;
        if (EVP_DecryptUpdate(context.get(), out + written, &chunk,
                              reinterpret_cast<const unsigned char*>(cipher.data() + at), static_cast<int>(size)) != 1)
            return false;
        written += chunk;
    }
    // Update holds back the last block until Final has checked its padding, which is where a wrong
    // key usually shows. On false, *plain may hold partly decrypted bytes that must not be used.
    if (EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1)
        return false;
    plain->resize(static_cast<size_t>(written + last));
    return true;
}
