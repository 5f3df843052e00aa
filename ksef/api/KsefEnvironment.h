#pragma once
#include <string>

// KSeF's three environments and where they are. Names as the register stores them:
// "test" (TE), "demo" (przedprodukcyjne), "prod" (produkcyjne). Only "prod" issues
// invoices with legal force.
struct KsefEnvironment {
    const char* name;
    const char* label;   // Polish, for messages
    const char* apiBase; // the API 2.0 address
    const char* qrBase;  // the verification-link address

    // The environment called name, or null.
    static const KsefEnvironment* Find(const std::string& name);

    // The variable a test sets to point the test environment at a stand-in; nothing else
    // may move an environment's address (never the data file).
    static const char* const kTestAddressVariable;
    // Where requests for environment `name` go: the program's own address, except that
    // "test" takes `testAddress` when one is given. False with a Polish reason when the
    // name is unknown, another address is given for demo or production, or the address
    // is not allowed (CheckAddress).
    static bool Resolve(const std::string& name, const std::string& testAddress, std::string* address,
                        std::string* error);
    // The value of kTestAddressVariable, or empty.
    static std::string TestAddress();
    // Resolve() with TestAddress() for "test"; empty when refused.
    static std::string AddressFor(const std::string& name);
    // The host (and port) of url: "api-test.ksef.mf.gov.pl".
    static std::string HostOf(const std::string& url);
    // How every window and message names where invoices go: "testowe (TE),
    // api-test.ksef.mf.gov.pl".
    static std::string Describe(const std::string& name, const std::string& address);

    // True when url may carry requests: https:// (always verified), or plain http:// only
    // to this machine (127.0.0.1, ::1, localhost), for a stand-in. False with a Polish
    // reason otherwise.
    static bool CheckAddress(const std::string& url, std::string* error);

    // KOD I: the link that verifies an invoice sent online,
    // <qrBase>/invoice/<seller NIP>/<DD-MM-YYYY>/<SHA-256 Base64URL>. issueDate is
    // "YYYY-MM-DD" (P_1), sha256Base64 the register's xml_sha256. Empty when a part is
    // malformed.
    std::string VerificationUrl(const std::string& sellerNip, const std::string& issueDate,
                                const std::string& sha256Base64) const;
};
