/*
 * Chooses between two homes for a token: a map in this process and the desktop keyring behind
 * KsefTokenStore. Lookups try the map first and go to the keyring only on a miss, while Keep
 * writes to just one of them, depending on whether a keyring answers at that moment. The map is
 * shared by all callers, so each access takes its lock, and values are overwritten before they are
 * erased.
 */
#include "ksef/api/KsefToken.h"

#include <openssl/crypto.h>

#include <map>
#include <mutex>

#include "ksef/api/KsefTokenStore.h"

namespace {

struct Memory {
    std::mutex lock;
    std::map<std::string, std::string> tokens; // by "environment/nip"

    static Memory& Get()
    {
        static Memory memory;
        return memory;
    }
};

std::string Key(const std::string& environment, const std::string& nip) { return environment + "/" + nip; }

void Wipe(std::string* text)
{
    // OPENSSL_cleanse is used because a plain memset on a string about to be cleared may be
    // optimised away.
    if (!text->empty())
        OPENSSL_cleanse(&(*text)[0], text->size());
    text->clear();
}

bool FromMemory(const std::string& key, std::string* token)
{
    Memory& memory = Memory::Get();
    std::lock_guard<std::mutex> guard(memory.lock);
    auto found = memory.tokens.find(key);
    if (found == memory.tokens.end())
        return false;
    *token = found->second;
    return true;
}

void DropFromMemory(const std::string& key)
{
    Memory& memory = Memory::Get();
    std::lock_guard<std::mutex> guard(memory.lock);
    auto found = memory.tokens.find(key);
    if (found != memory.tokens.end()) {
        Wipe(&found->second);
        memory.tokens.erase(found);
    }
}

} // namespace

bool KsefToken::KeyringAvailable() { return KsefTokenStore::Available(); }

KsefToken::Place KsefToken::Where(const std::string& environment, const std::string& nip)
{
    std::string token, error;
    Place place = kNone;
    // Only the place is wanted, yet both lookups hand over the token itself, so the copy is wiped
    // before returning. A failed keyring lookup counts as kNone and its error is discarded.
    if (FromMemory(Key(environment, nip), &token))
        place = kMemory;
    else if (KsefTokenStore::Lookup(environment, nip, &token, &error))
        place = kKeyring;
    Wipe(&token);
    return place;
}

bool KsefToken::Find(const std::string& environment, const std::string& nip, std::string* token,
                     std::string* error)
{
    error->clear();
    // What was typed in this run comes first: it is the newest.
    return FromMemory(Key(environment, nip), token) || KsefTokenStore::Lookup(environment, nip, token, error);
}

bool KsefToken::Keep(const std::string& environment, const std::string& nip, const std::string& token,
                     std::string* error)
{
    const std::string key = Key(environment, nip);
    // Dropped whichever way the new token is kept: Find prefers memory, so an old copy left there
    // would hide a newer one in the keyring.
    DropFromMemory(key);
    if (KsefTokenStore::Available())
        return KsefTokenStore::Store(environment, nip, token, error);
    Memory& memory = Memory::Get();
    std::lock_guard<std::mutex> guard(memory.lock);
    memory.tokens[key] = token;
    return true;
}

bool KsefToken::Forget(const std::string& environment, const std::string& nip, std::string* error)
{
    error->clear();
    DropFromMemory(Key(environment, nip));
    if (!KsefTokenStore::Available())
        return true;
    return KsefTokenStore::Remove(environment, nip, error);
}

void KsefToken::ForgetMemory()
{
    Memory& memory = Memory::Get();
    std::lock_guard<std::mutex> guard(memory.lock);
    for (auto& entry : memory.tokens)
        Wipe(&entry.second);
    memory.tokens.clear();
}
