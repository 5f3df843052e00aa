/*
 * Maps an environment's name to its addresses and decides which address may carry requests.
 * Resolve() is the gate: it finds the name, applies the rule that only the test environment can be
 * redirected, and passes the result to CheckAddress(). AddressFor() runs the same path with the
 * address taken from the process's environment variable. VerificationUrl() stands apart and builds
 * an invoice's link from checked parts.
 */
#include "ksef/api/KsefEnvironment.h"

#include <cctype>
#include <cstdlib>

#include "ksef/api/KsefCrypto.h"

namespace {

const KsefEnvironment kEnvironments[] = {
    {"test", "testowe (TE)", "https://api-test.ksef.mf.gov.pl/v2", "https://qr-test.ksef.mf.gov.pl"},
    {"demo", "przedprodukcyjne (DEMO)", "https://api-demo.ksef.mf.gov.pl/v2", "https://qr-demo.ksef.mf.gov.pl"},
    {"prod", "produkcyjne (PRD)", "https://api.ksef.mf.gov.pl/v2", "https://qr.ksef.mf.gov.pl"},
};

std::string Lower(std::string text)
{
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

const KsefEnvironment* KsefEnvironment::Find(const std::string& name)
{
    // The match is exact, so "TEST" is not found. The pointer leads into a constant table: it
    // stays valid while the program runs and is not to be freed.
    for (const KsefEnvironment& environment : kEnvironments)
        if (name == environment.name)
            return &environment;
    return nullptr;
}

const char* const KsefEnvironment::kTestAddressVariable = "KOLVEX_KSEF_TEST_API";

bool KsefEnvironment::Resolve(const std::string& name, const std::string& testAddress, std::string* address,
                              std::string* error)
{
    const KsefEnvironment* environment = Find(name);
    if (environment == nullptr) {
        *error = "nieznane środowisko KSeF: " + name + " (test, demo albo prod)";
        return false;
    }
    // An address given for demo or prod is refused with a message rather than ignored.
    if (!testAddress.empty() && name != "test") {
        *error = "adres KSeF środowiska " + std::string(environment->label) +
                 " jest ustalony przez program; inny adres wolno podać tylko dla środowiska testowego";
        return false;
    }
    *address = testAddress.empty() ? environment->apiBase : testAddress;
    // The built-in addresses go through the same check. *address is already set when the check
    // fails, so callers go by the result.
    return CheckAddress(*address, error);
}

std::string KsefEnvironment::TestAddress()
{
    const char* variable = std::getenv(kTestAddressVariable);
    return variable != nullptr ? variable : std::string();
}

std::string KsefEnvironment::AddressFor(const std::string& name)
{
    std::string address, error;
    // The variable is read for "test" alone; left set, it does not make demo or prod fail.
    return Resolve(name, name == "test" ? TestAddress() : std::string(), &address, &error) ? address
                                                                                          : std::string();
}

std::string KsefEnvironment::HostOf(const std::string& url)
{
    const size_t scheme = url.find("://");
    const std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 3);
    // Cuts at the first path, query or fragment sign and keeps the port: "localhost:8080/v2" gives
    // "localhost:8080".
    return rest.substr(0, rest.find_first_of("/?#"));
}

std::string KsefEnvironment::Describe(const std::string& name, const std::string& address)
{
    const KsefEnvironment* environment = Find(name);
    const std::string label = environment != nullptr ? environment->label : name;
    return address.empty() ? label : label + ", " + HostOf(address);
}

bool KsefEnvironment::CheckAddress(const std::string& url, std::string* error)
{
    const std::string lower = Lower(url);
    const bool secure = lower.rfind("https://", 0) == 0;
    if (!secure && lower.rfind("http://", 0) != 0) {
        *error = "adres API musi zaczynać się od https:// (" + url + ")";
        return false;
    }
    std::string rest = lower.substr(secure ? 8 : 7);
    std::string host = rest.substr(0, rest.find_first_of("/?#"));
    // What stands before '@' is user info, so "a@b" would connect to b while reading like a.
    if (host.empty() || host.find('@') != std::string::npos) {
        *error = "nieprawidłowy adres API: " + url;
        return false;
    }
    if (secure)
        return true;
    // Plain http only where nothing leaves the machine.
    if (host[0] == '[')
        host = host.substr(0, host.find(']') + 1);
    else
        host = host.substr(0, host.find(':'));
    // The port is gone by now: "[::1]:8080" became "[::1]". The whole host is compared, so a
    // longer name that merely begins with "localhost" does not pass.
    if (host == "127.0.0.1" || host == "[::1]" || host == "localhost")
        return true;
    *error = "połączenie bez szyfrowania (http://) jest dozwolone tylko z tym komputerem "
             "(127.0.0.1, ::1, localhost): " + url;
    return false;
}

std::string KsefEnvironment::VerificationUrl(const std::string& sellerNip, const std::string& issueDate,
                                             const std::string& sha256Base64) const
{
    std::string hash;
    // The length is tested first, which keeps the indexes and substr calls after it in range.
    bool dateOk = issueDate.size() == 10 && issueDate[4] == '-' && issueDate[7] == '-' &&
                  IsDigits(issueDate.substr(0, 4) + issueDate.substr(5, 2) + issueDate.substr(8, 2));
    if (sellerNip.size() != 10 || !IsDigits(sellerNip) || !dateOk ||
        !KsefCrypto::DecodeBase64(sha256Base64, &hash) || hash.size() != 32)
        return std::string();
    // "2026-02-01" becomes "01-02-2026", the order the link uses.
    std::string date = issueDate.substr(8, 2) + "-" + issueDate.substr(5, 2) + "-" + issueDate.substr(0, 4);
    return std::string(qrBase) + "/invoice/" + sellerNip + "/" + date + "/" + KsefCrypto::Base64Url(hash);
}
