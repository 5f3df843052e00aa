#pragma once
#include <map>
#include <string>

// The desktop's keyring (the Secret Service, through libsecret): secrets of one kind
// (schema, e.g. "application.x-vnd.open.kolvex.KsefToken"), found by their attributes.
// Never starts a session bus: where none runs, Available() is false and every call
// fails saying so. The secrets never go anywhere else.
class KsefKeyring {
public:
    using Attributes = std::map<std::string, std::string>;

    // kind names the schema; attributeNames are the attributes every secret of it has.
    KsefKeyring(std::string kind, std::initializer_list<const char*> attributeNames);
    ~KsefKeyring();
    KsefKeyring(const KsefKeyring&) = delete;
    KsefKeyring& operator=(const KsefKeyring&) = delete;

    // True when a keyring answers on this desktop session.
    static bool Available();

    bool Store(const Attributes& attributes, const std::string& label, const std::string& secret,
               std::string* error) const;
    // False with an empty error when no such secret is stored; with the reason when the
    // keyring failed.
    bool Lookup(const Attributes& attributes, std::string* secret, std::string* error) const;
    bool Remove(const Attributes& attributes, std::string* error) const;

private:
    struct Schema;
    std::string fKind;
    Schema* fSchema;
};
