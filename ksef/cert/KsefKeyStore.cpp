/*
 * Keeps a certificate's encrypted key and password as two keyring entries, and separately a map of
 * passwords in process memory. Store, Lookup and Remove work on the keyring and treat the two
 * entries as a pair, so half a pair counts as a failure. The password methods work on the map
 * under one mutex and wipe a value before replacing or dropping it. The two places are not
 * synchronised, except that Remove clears both.
 */
#include "ksef/cert/KsefKeyStore.h"

#include <map>
#include <mutex>

#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefKeyring.h"

namespace {

const KsefKeyring& Keyring()
{
    static const KsefKeyring keyring("application.x-vnd.open.kolvex.KsefKey", {"fingerprint", "part"});
    return keyring;
}

// The part tells the two entries of one fingerprint apart: for "ab12" they are ab12/key and
// ab12/password.
KsefKeyring::Attributes Of(const std::string& fingerprint, const char* part)
{
    return {{"fingerprint", fingerprint}, {"part", part}};
}

// The passwords may be touched only while lock is held. The single instance is created on first
// use, which C++ makes thread-safe.
struct Memory {
    std::mutex lock;
    std::map<std::string, std::string> passwords; // by fingerprint

    static Memory& Get()
    {
        static Memory memory;
        return memory;
    }
};

} // namespace

bool KsefKeyStore::KeyringAvailable()
{
    return KsefKeyring::Available();
}

bool KsefKeyStore::Store(const std::string& fingerprint, const std::string& serial, const std::string& encryptedKey,
                         const std::string& password, std::string* error)
{
    // The closing bracket belongs to the labels below, which open it: "Kolvex: klucz prywatny
    // (certyfikatu KSeF nr 0123)".
    const std::string what = "certyfikatu KSeF nr " + serial + ")";
    if (Keyring().Store(Of(fingerprint, "key"), "Kolvex: klucz prywatny (" + what, encryptedKey, error) &&
        Keyring().Store(Of(fingerprint, "password"), "Kolvex: hasło klucza (" + what, password, error))
        return true;
    // A key without its password is of no use, so it is taken out again. The separate string keeps
    // the reason of the failed Store in error.
    std::string ignored;
    Keyring().Remove(Of(fingerprint, "key"), &ignored);
    return false;
}

bool KsefKeyStore::Lookup(const std::string& fingerprint, std::string* encryptedKey, std::string* password,
                          std::string* error)
{
    if (!Keyring().Lookup(Of(fingerprint, "key"), encryptedKey, error))
        return false;
    if (Keyring().Lookup(Of(fingerprint, "password"), password, error))
        return true;
    // The caller gets both halves or neither, so the key already read is wiped.
    KsefCrypto::Wipe(encryptedKey);
    // An empty error would tell the caller that no key is held, but here one was found, so a
    // reason must be given.
    if (error->empty())
        *error = "pęk kluczy ma klucz certyfikatu, ale nie ma jego hasła";
    return false;
}

bool KsefKeyStore::Remove(const std::string& fingerprint, std::string* error)
{
    // Done before the keyring test, so the password in memory goes even where no keyring runs.
    ForgetPassword(fingerprint);
    if (!KsefKeyring::Available())
        return true;
    std::string second;
    const bool key = Keyring().Remove(Of(fingerprint, "key"), error);
    // Tried even if removing the key failed, to leave as little behind as possible. If both fail,
    // error keeps the first reason.
    const bool password = Keyring().Remove(Of(fingerprint, "password"), &second);
    if (key && !password)
        *error = second;
    return key && password;
}

void KsefKeyStore::RememberPassword(const std::string& fingerprint, const std::string& password)
{
    Memory& memory = Memory::Get();
    std::lock_guard<std::mutex> guard(memory.lock);
    std::string& kept = memory.passwords[fingerprint];
    // Wiped first, because assigning a longer password can move the string to a new buffer and
    // leave the old text in freed memory. For a new fingerprint kept is simply empty.
    KsefCrypto::Wipe(&kept);
    kept = password;
}

bool KsefKeyStore::RememberedPassword(const std::string& fingerprint, std::string* password)
{
    Memory& memory = Memory::Get();
    std::lock_guard<std::mutex> guard(memory.lock);
    // find is used rather than the index operator, which would add an empty password for an
    // unknown fingerprint. The caller receives a copy of its own.
    auto found = memory.passwords.find(fingerprint);
    if (found == memory.passwords.end())
        return false;
    *password = found->second;
    return true;
}

bool KsefKeyStore::HasPassword(const std::string& fingerprint)
{
    Memory& memory = Memory::Get();
    std::lock_guard<std::mutex> guard(memory.lock);
    // Answers without making another copy of the password.
    return memory.passwords.count(fingerprint) != 0;
}

void KsefKeyStore::ForgetPassword(const std::string& fingerprint)
{
    Memory& memory = Memory::Get();
    std::lock_guard<std::mutex> guard(memory.lock);
    auto found = memory.passwords.find(fingerprint);
    if (found != memory.passwords.end()) {
        KsefCrypto::Wipe(&found->second);
        memory.passwords.erase(found);
    }
}

void KsefKeyStore::ForgetMemory()
{
    Memory& memory = Memory::Get();
    std::lock_guard<std::mutex> guard(memory.lock);
    // clear alone would release the strings with their text still in memory, so each is wiped
    // beforehand.
    for (auto& entry : memory.passwords)
        KsefCrypto::Wipe(&entry.second);
    memory.passwords.clear();
}
