// KSeF numbers, the addresses requests may go to, and the verification link of KOD I.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefNetworkFailure.h"
#include "ksef/api/KsefNumber.h"
#include "ksef/api/KsefUpo.h"

#include <curl/curl.h>

namespace {

// A valid number has 35 characters: 10 digits, 8 for the date, 12 upper-case hex digits and 2 of
// checksum, joined by three hyphens. The refused rows depart from a valid one in a single respect,
// so a failure points at the rule that broke.
TEST(KsefNumber, TheDocumentedFormWithItsChecksum)
{
    struct Case {
        const char* number;
        bool valid;
    } cases[] = {
        {"5265877635-20250826-0100001AF629-AF", true},  // the documentation's example
        {"5265877635-20250626-010080DD2B5E-26", true},  // open-api.json's
        {"5265877635-20250826-0100001AF629-AE", false}, // checksum off by one
        {"5265877636-20250826-0100001AF629-AF", false}, // a digit changed
        {"5265877635-20250826-0100001af629-AF", false}, // lower-case hex
        {"5265877635-20250826-0100001AF629AF", false},  // 34 characters
        {"5265877635_20250826-0100001AF629-AF", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KsefNumber::IsValid(c.number), c.valid) << c.number;
}

// Plain http passes only when the whole host is a loopback name or address. A loopback name as the
// mere beginning of a longer host is refused, and so are a user part before the host, a private
// network address and an address with no scheme. The scheme is compared without regard to case.
TEST(KsefEnvironment, PlainHttpOnlyToThisMachine)
{
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://api-test.ksef.mf.gov.pl/v2", true},
        {"https://api.ksef.mf.gov.pl/v2", true},
        {"http://127.0.0.1:8080/v2", true},
        {"http://localhost:9/v2", true},
        {"http://[::1]:8080/v2", true},
        {"HTTP://127.0.0.1/v2", true},
        {"http://api.ksef.mf.gov.pl/v2", false},
        {"http://127.0.0.1.example.com/v2", false},
        {"http://localhost.example.com/v2", false},
        {"http://user@127.0.0.1/v2", false},
        {"http://10.0.0.1/v2", false},
        {"ftp://127.0.0.1/v2", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:8080", false},
    };
    for (const Case& c : cases) {
        // A new string for each row, so a message left from an earlier refusal cannot satisfy the
        // check below.
        std::string error;
        EXPECT_EQ(KsefEnvironment::CheckAddress(c.url, &error), c.allowed) << c.url << ": " << error;
        // The message goes with the answer both ways: a refusal must explain itself, and an
        // allowed address must leave the string empty.
        EXPECT_EQ(error.empty(), c.allowed) << c.url;
    }
}

TEST(KsefEnvironment, ThreeEnvironmentsAndTheirAddresses)
{
    EXPECT_STREQ(KsefEnvironment::Find("test")->apiBase, "https://api-test.ksef.mf.gov.pl/v2");
    EXPECT_STREQ(KsefEnvironment::Find("demo")->apiBase, "https://api-demo.ksef.mf.gov.pl/v2");
    EXPECT_STREQ(KsefEnvironment::Find("prod")->apiBase, "https://api.ksef.mf.gov.pl/v2");
    // Names match exactly and an unknown one gives null, not a default environment, so callers
    // have to test the pointer.
    EXPECT_EQ(KsefEnvironment::Find("PRD"), nullptr);
    EXPECT_EQ(KsefEnvironment::Find(""), nullptr);
}

TEST(KsefEnvironment, TheVerificationLinkOfAnInvoiceSentOnline)
{
    // The documentation's example: issued 01-02-2026 by NIP 1111111111.
    std::string hash;
    // 44 Base64 characters with one "=" of padding decode to 32 bytes, the length of a SHA-256
    // hash.
    ASSERT_TRUE(KsefCrypto::DecodeBase64("UtQp9Gpc51y+u3xApZjIjgkpZ01js+J8KflSPW8WzIE=", &hash));
    ASSERT_EQ(hash.size(), 32u);
    // The link changes the form of two inputs: the date 2026-02-01 turns into 01-02-2026, and the
    // hash goes from Base64 to its URL form, where "y+u" becomes "y-u" and the closing "=" is
    // dropped.
    EXPECT_EQ(KsefEnvironment::Find("test")->VerificationUrl("1111111111", "2026-02-01", KsefCrypto::Base64(hash)),
              "https://qr-test.ksef.mf.gov.pl/invoice/1111111111/01-02-2026/UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE");
    EXPECT_EQ(KsefEnvironment::Find("prod")->VerificationUrl("1111111111", "2026-02-01", KsefCrypto::Base64(hash)),
              "https://qr.ksef.mf.gov.pl/invoice/1111111111/01-02-2026/UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE");
    // Bad input gives an empty link, not a broken one: here a NIP of nine digits, a date already
    // in the link's day-first order, and a NIP with a letter in it.
    for (auto parts : {std::vector<std::string>{"111111111", "2026-02-01"}, {"1111111111", "01-02-2026"},
                       {"11111111x1", "2026-02-01"}})
        EXPECT_EQ(KsefEnvironment::Find("test")->VerificationUrl(parts[0], parts[1], KsefCrypto::Base64(hash)), "");
    EXPECT_EQ(KsefEnvironment::Find("test")->VerificationUrl("1111111111", "2026-02-01", "not base64"), "");
}


// Each way a connection fails is told in a Polish sentence that says what to check, with
// the right answer to "may KSeF have it?"; the library's words only on the detail line.
TEST(KsefNetworkFailure, EachFailureItsSentenceAndKind)
{
    // A failed lookup, connection or TLS handshake comes before any request has left, while a
    // timeout or a broken answer can come after the server got it. That is why these must not
    // share a kind. The last column is a part of the sentence, except for the failed connection,
    // where it is given whole.
    const struct {
        CURLcode code;
        KsefHttpResponse::Failure kind;
        const char* says;
    } cases[] = {
        {CURLE_COULDNT_RESOLVE_HOST, KsefHttpResponse::kNotConnected, "Nie można odnaleźć serwera KSeF"},
        {CURLE_COULDNT_CONNECT, KsefHttpResponse::kNotConnected,
         "Brak połączenia z internetem lub serwer KSeF nie odpowiada — sprawdź połączenie i spróbuj ponownie."},
        {CURLE_OPERATION_TIMEDOUT, KsefHttpResponse::kTimeout, "nie odpowiedział na czas"},
        {CURLE_PEER_FAILED_VERIFICATION, KsefHttpResponse::kRefused, "sprawdź datę i godzinę"},
        {CURLE_SSL_CONNECT_ERROR, KsefHttpResponse::kRefused, "bezpiecznego połączenia"},
        {CURLE_RECV_ERROR, KsefHttpResponse::kDropped, "zostało przerwane"},
        {CURLE_GOT_NOTHING, KsefHttpResponse::kDropped, "zostało przerwane"},
    };
    for (const auto& c : cases) {
        const KsefNetworkFailure failure = KsefNetworkFailure::Of(c.code);
        EXPECT_EQ(failure.kind, c.kind) << c.code;
        EXPECT_NE(failure.sentence.find(c.says), std::string::npos) << failure.sentence;
        // curl's own English text must not slip into the sentence meant for the user.
        EXPECT_EQ(failure.sentence.find(curl_easy_strerror(c.code)), std::string::npos) << failure.sentence;
    }
    // WithDetail puts the library's words on a second line after "Szczegóły: "; FirstLine and
    // Detail take the two apart again, so the three have to agree on that separator.
    const std::string said = KsefNetworkFailure::WithDetail("Zdanie.", "Could not resolve host: x");
    EXPECT_EQ(said, "Zdanie.\nSzczegóły: Could not resolve host: x");
    EXPECT_EQ(KsefNetworkFailure::FirstLine(said), "Zdanie.");
    EXPECT_EQ(KsefNetworkFailure::Detail(said), "Could not resolve host: x");
    // With no detail the sentence stays alone, without an empty second line.
    EXPECT_EQ(KsefNetworkFailure::WithDetail("Zdanie.", ""), "Zdanie.");
}

} // namespace

namespace {

// The Ministry's own example of a UPO (test environment): taken for its invoice; KSeF's
// name for itself there passes only outside production, where the schema's fixed name
// holds; another number or file is refused.
TEST(KsefUpo, TheMinistrysExampleIsTakenForItsInvoiceOnly)
{
    std::ifstream in(std::string(KOLVEX_SOURCE_DIR) + "/tests/ksefapi/fixtures/upo-faktura-kontekst-id-nip.xml");
    // Stream-buffer iterators keep white space, so the receipt is checked as it is in the file.
    // The extra parentheses stop the line from being read as a function declaration.
    const std::string upo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture that cannot be opened reads as empty; stopping here keeps that from looking like a
    // refused receipt.
    ASSERT_FALSE(upo.empty());
    const std::string number = "5265877635-20250916-0200A0D6723E-C2";
    const std::string sha = "GZMGNVzs3krF6URKgvaw77OOeG3nJ+WGziT5xguliQ8=";
    std::string why;
    EXPECT_TRUE(KsefUpo::Check(upo, number, sha, "test", &why)) << why;
    // Same receipt, number and hash: only the environment differs, and the reason has to name the
    // schema file.
    EXPECT_FALSE(KsefUpo::Check(upo, number, sha, "prod", &why));
    EXPECT_NE(why.find("upo-v4-3.xsd"), std::string::npos) << why;
    EXPECT_FALSE(KsefUpo::Check(upo, "5265877635-20250916-0200A0D6723F-00", sha, "test", &why));
    EXPECT_NE(why.find("innej faktury"), std::string::npos) << why;
    // The right number is not enough: the hash must match the receipt's as well.
    EXPECT_FALSE(KsefUpo::Check(upo, number, "AAAA", "test", &why));
    // One byte over the limit. Spaces alone are no XML either, so the message is checked to show
    // that the size was the reason.
    EXPECT_FALSE(KsefUpo::Check(std::string(KsefUpo::kMaxBytes + 1, ' '), number, sha, "test", &why));
    EXPECT_NE(why.find("za duże"), std::string::npos) << why;
}

} // namespace
