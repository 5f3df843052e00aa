// The client against the example answers of KSeF's own API description (open-api.json,
// kept in fixtures/), served by a scripted transport that also keeps what was sent.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ksef/api/KsefClient.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefNumber.h"

using nlohmann::json;

namespace {

// The path starts at the source folder, so the tests do not depend on the working directory. A
// missing or broken file makes parse throw.
json Examples()
{
    std::ifstream in(std::string(KOLVEX_SOURCE_DIR) + "/tests/ksefapi/fixtures/open-api-examples.json");
    return json::parse(in);
}

// Answers by "METHOD /path" (the query left out), in the order queued; keeps requests.
class ScriptedTransport : public KsefTransport {
public:
    // Answers to the same call line up behind each other. A null body is sent as an empty string,
    // because dump() would give the text "null".
    void Queue(const std::string& call, long status, const json& body, long retryAfter = -1)
    {
        KsefHttpResponse response;
        response.status = status;
        response.body = body.is_null() ? "" : body.dump();
        response.retryAfter = retryAfter;
        fAnswers[call].push_back(response);
    }

    KsefHttpResponse Perform(const KsefHttpRequest& request) override
    {
        std::string path = request.url.substr(request.url.find("/v2") + 3);
        path = path.substr(0, path.find('?'));
        const std::string call = request.method + " " + path;
        // Kept before an answer is looked up, so Count and Sent also see calls that had no answer
        // queued and got a 404.
        fSent.push_back({call, request});
        std::deque<KsefHttpResponse>& queued = fAnswers[call];
        if (queued.empty()) {
            KsefHttpResponse missing;
            missing.status = 404;
            return missing;
        }
        // Copied, not referenced, because pop_front destroys the front element. The last answer
        // stays in the queue and repeats, so polling can go on after the scripted answers run out;
        // an answer queued later is reached only after that last one has been served once more.
        KsefHttpResponse response = queued.front();
        if (queued.size() > 1)
            queued.pop_front();
        return response;
    }

    // The body of the latest request made as call.
    json Sent(const std::string& call) const
    {
        // Searched from the back, so the newest request wins. A body that is not JSON gives a
        // discarded value instead of an exception, and a call that was not made gives null.
        for (auto it = fSent.rbegin(); it != fSent.rend(); ++it)
            if (it->first == call)
                return json::parse(it->second.body, nullptr, false);
        return json();
    }
    std::vector<std::string> LastHeaders(const std::string& call) const
    {
        for (auto it = fSent.rbegin(); it != fSent.rend(); ++it)
            if (it->first == call)
                return it->second.headers;
        return {};
    }
    // Compares the whole call, so "GET /sessions/S/invoices" does not count requests for "GET
    // /sessions/S/invoices/I".
    size_t Count(const std::string& call) const
    {
        size_t count = 0;
        for (const auto& sent : fSent)
            count += sent.first == call ? 1 : 0;
        return count;
    }

private:
    std::map<std::string, std::deque<KsefHttpResponse>> fAnswers;
    std::vector<std::pair<std::string, KsefHttpRequest>> fSent;
};

// An RSA key and its self-signed certificate, standing for one of the Ministry's.
struct MinistryKey {
    // Owned by this struct and freed in its destructor. A copy would free the same key twice, so
    // the fixture passes pointers.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    std::string certificate; // DER, Base64

    MinistryKey()
    {
        X509* x509 = X509_new();
        // Valid from an hour before now until an hour after, so a certificate made at the start of
        // a test is current while it runs.
        X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
        X509_set_pubkey(x509, key);
        X509_sign(x509, key, EVP_sha256());
        // A null pointer tells i2d_X509 to allocate the buffer itself, which is why OPENSSL_free
        // has to release it.
        unsigned char* der = nullptr;
        int length = i2d_X509(x509, &der);
        certificate = KsefCrypto::Base64(std::string(reinterpret_cast<char*>(der), length));
        OPENSSL_free(der);
        // Gives up only the certificate's hold on the key; the struct's own stays until the
        // destructor.
        X509_free(x509);
    }
    ~MinistryKey() { EVP_PKEY_free(key); }

    // Undoes RSA-OAEP with SHA-256 as both the digest and the MGF1 digest. Text encrypted with
    // other settings or for another key gives "<not decrypted>", which then shows up in the failed
    // comparison.
    std::string Decrypt(const std::string& base64) const
    {
        std::string cipher;
        KsefCrypto::DecodeBase64(base64, &cipher);
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
        EVP_PKEY_decrypt_init(context);
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING);
        EVP_PKEY_CTX_set_rsa_oaep_md(context, EVP_sha256());
        EVP_PKEY_CTX_set_rsa_mgf1_md(context, EVP_sha256());
        // length goes in as the buffer's size and comes out as the number of bytes written. A
        // 2048-bit key works on 256-byte blocks, so 512 is enough.
        std::string plain(512, '\0');
        size_t length = plain.size();
        bool ok = EVP_PKEY_decrypt(context, reinterpret_cast<unsigned char*>(&plain[0]), &length,
                                   reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()) == 1;
        EVP_PKEY_CTX_free(context);
        return ok ? plain.substr(0, length) : "<not decrypted>";
    }
};

// AES-256-CBC with the padding EVP removes by default. The key must have 32 bytes and the iv 16,
// since EVP reads that many through the bare pointers.
std::string AesDecrypt(const std::string& key, const std::string& iv, const std::string& cipher)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // One block of 16 bytes more than the cipher text, the room EVP_DecryptUpdate may ask for.
    std::string plain(cipher.size() + 16, '\0');
    int written = 0, last = 0;
    EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    // Final runs only after Update has succeeded and writes behind the bytes Update produced; it
    // also checks the padding. The plain text is the sum of both lengths.
    bool ok = EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(&plain[0]), &written,
                                reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size())) == 1 &&
              EVP_DecryptFinal_ex(context, reinterpret_cast<unsigned char*>(&plain[0]) + written, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    return ok ? plain.substr(0, static_cast<size_t>(written + last)) : "<not decrypted>";
}

// Gives each test fresh keys, a fresh transport and the examples, with the token flow already
// queued in fHttp. Tests that need another flow make their own ScriptedTransport.
class KsefExamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Waits of a millisecond keep retries and polling quick. The 429 example asks for 30
        // seconds, which a test must not sit through.
        fPolicy.firstBackoffMs = 1;
        fPolicy.pollIntervalMs = 1;
        fPolicy.maxRetryAfterSeconds = 0;
        QueueAuthentication(fHttp);
    }

    // The Ministry's keys (ours, in the examples' form) and the examples of the token flow.
    void QueueAuthentication(ScriptedTransport& http)
    {
        // Built on the first call, which SetUp makes, and reused for later transports. Without the
        // check a second call would add both keys again.
        if (fKeys.empty()) {
            for (auto [usage, key] : {std::pair<const char*, MinistryKey*>{"KsefTokenEncryption", &fTokenKey},
                                      {"SymmetricKeyEncryption", &fSessionKey}}) {
                // Starts from the example entry to keep its form, then replaces what a usable key
                // needs: a whole certificate, a validity that covers today and its one usage. The
                // braces make usage an array with one element.
                json entry = fExamples["publicKeys"][0];
                entry["certificate"] = key->certificate;
                entry["validFrom"] = "2024-01-01T00:00:00+00:00";
                entry["validTo"] = "2099-01-01T00:00:00+00:00";
                entry["usage"] = {usage};
                fKeys.push_back(entry);
            }
        }
        http.Queue("GET /security/public-key-certificates", 200, fKeys);
        http.Queue("POST /auth/challenge", 200, fExamples["challenge"]);
        http.Queue("POST /auth/ksef-token", 202, fExamples["ksefToken"]);
        http.Queue("POST /auth/token/redeem", 200, fExamples["redeem"]);
        http.Queue("POST /auth/token/refresh", 200, fExamples["refresh"]);
        const std::string status = "GET /auth/" + fExamples["ksefToken"]["referenceNumber"].get<std::string>();
        // Two answers for the same call: the first poll sees the authentication in progress, the
        // second and any later one sees it done.
        http.Queue(status, 200, fExamples["authInProgress"]);
        http.Queue(status, 200, fExamples["authSucceeded"]);
    }

    json fExamples = Examples();
    json fKeys = json::array();
    ScriptedTransport fHttp;
    // Two different keys, so a token or session key encrypted for the wrong usage fails to decrypt
    // in the test.
    MinistryKey fTokenKey, fSessionKey;
    KsefRetryPolicy fPolicy;
};

// Follows one client through authentication, opening a session and sending an invoice, and checks
// each request body by decrypting it with the private keys held here.
TEST_F(KsefExamples, TheTokenGoesEncryptedWithTheChallengesTimeAndTheSessionKeyWrapped)
{
    KsefClient client(fHttp, "https://api-test.ksef.mf.gov.pl/v2", fPolicy);
    KsefOutcome outcome = client.Authenticate("5265877635", "moj-token-KSeF");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    json request = fHttp.Sent("POST /auth/ksef-token");
    EXPECT_EQ(request["challenge"], fExamples["challenge"]["challenge"]);
    EXPECT_EQ(request["contextIdentifier"], (json{{"type", "Nip"}, {"value", "5265877635"}}));
    // The plain text is the token, a bar and the time from the challenge example.
    EXPECT_EQ(fTokenKey.Decrypt(request["encryptedToken"]), "moj-token-KSeF|1752236636015");
    EXPECT_EQ(fHttp.Count("GET /auth/20250514-AU-2DFC46C000-3AC6D5877F-D4"), 2u) << "polled until 200";

    fHttp.Queue("POST /sessions/online", 201, fExamples["openSession"]);
    KsefSession session;
    outcome = client.OpenSession(&session);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(session.reference, "20250625-SO-2C3E6C8000-B675CF5D68-07");
    json open = fHttp.Sent("POST /sessions/online");
    EXPECT_EQ(open["formCode"], (json{{"systemCode", "FA (3)"}, {"schemaVersion", "1-0E"}, {"value", "FA"}}));
    // The symmetric key goes out wrapped with the second key pair; unwrapped, it must equal the
    // key the client put in the session, 32 bytes for AES-256.
    EXPECT_EQ(fSessionKey.Decrypt(open["encryption"]["encryptedSymmetricKey"]), session.key);
    EXPECT_EQ(session.key.size(), 32u);
    // The example's access token had run out: it was refreshed before use.
    EXPECT_GE(fHttp.Count("POST /auth/token/refresh"), 1u);

    const std::string path = "POST /sessions/online/" + session.reference + "/invoices";
    fHttp.Queue(path, 202, fExamples["sendInvoice"]);
    // The Polish letters make characters and bytes differ: "Łąka" has 4 letters but 6 bytes. The
    // whole text is 63 bytes, and invoiceSize must be that number, not 61.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Faktura>Łąka</Faktura>";
    std::string reference;
    outcome = client.SendInvoice(session, xml, &reference);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(reference, "20250625-EE-319D7EE000-B67F415CDC-2C");
    json sent = fHttp.Sent(path);
    std::string cipher;
    ASSERT_TRUE(KsefCrypto::DecodeBase64(sent["encryptedInvoiceContent"], &cipher));
    EXPECT_EQ(AesDecrypt(session.key, session.iv, cipher), xml);
    EXPECT_EQ(sent["invoiceSize"], xml.size());
    EXPECT_EQ(sent["invoiceHash"], KsefCrypto::Base64(KsefCrypto::Sha256(xml)));
    // Size and hash are sent twice, once for the plain XML and once for the cipher text. Padding
    // takes the 63 bytes to 64, four blocks of 16.
    EXPECT_EQ(sent["encryptedInvoiceSize"], cipher.size());
    EXPECT_EQ(cipher.size() % 16, 0u);
    EXPECT_EQ(sent["encryptedInvoiceHash"], KsefCrypto::Base64(KsefCrypto::Sha256(cipher)));
}

TEST_F(KsefExamples, TheDuplicateExampleIsReadAsARefusalWithTheOriginalNumber)
{
    KsefClient client(fHttp, "https://api-test.ksef.mf.gov.pl/v2", fPolicy);
    ASSERT_TRUE(client.Authenticate("5265877635", "t").ok);
    fHttp.Queue("GET /sessions/S/invoices/I", 200, fExamples["invoiceStatus"]);
    KsefInvoiceState state;
    ASSERT_TRUE(client.InvoiceStatus("S", "I", &state).ok);
    // Neither in progress nor accepted is how the state shows a refusal, so callers have to ask
    // both.
    EXPECT_FALSE(state.InProgress());
    EXPECT_FALSE(state.Accepted());
    EXPECT_EQ(state.code, 440);
    EXPECT_EQ(state.originalKsefNumber, "5265877635-20250626-010080DD2B5E-26");
    EXPECT_TRUE(KsefNumber::IsValid(state.originalKsefNumber));
    // rfind with position 0 tests for a prefix; whatever follows the number in the description is
    // left open.
    EXPECT_EQ(state.Describe().rfind("kod 440: Duplikat faktury (Duplikat faktury. Faktura o numerze KSeF: "
                                     "5265877635-20250626-010080DD2B5E-26",
                                     0),
              0u)
        << state.Describe();

    fHttp.Queue("GET /sessions/S/invoices", 200, fExamples["sessionInvoices"]);
    bool found = false;
    ASSERT_TRUE(client.FindInvoice("S", "mkht+3m5trnfxlTYhq3QFn74LkEO69MFNlsMAkCDSPA=", &state, &found).ok);
    ASSERT_TRUE(found);
    EXPECT_TRUE(state.Accepted());
    EXPECT_EQ(state.ksefNumber, "5265877635-20250626-010080DD2B5E-26");
    EXPECT_EQ(state.referenceNumber, "20250918-EE-2F15D39000-242207E5C4-1B");
    // The example answer was the only one left and so is still in the queue. The next search gets
    // it again, finds no match, follows its continuation token and only then gets this empty page:
    // one request before and two now make 3.
    fHttp.Queue("GET /sessions/S/invoices", 200, json{{"invoices", json::array()}});
    ASSERT_TRUE(client.FindInvoice("S", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", &state, &found).ok);
    EXPECT_FALSE(found);
    EXPECT_EQ(fHttp.Count("GET /sessions/S/invoices"), 3u) << "the example's continuation token is followed";
    // The latest request is the one for the second page, so the token must be among its headers.
    const std::vector<std::string> headers = fHttp.LastHeaders("GET /sessions/S/invoices");
    EXPECT_NE(std::find_if(headers.begin(), headers.end(),
                           [](const std::string& h) { return h.rfind("x-continuation-token: W34i", 0) == 0; }),
              headers.end());
}

// Each case pairs the HTTP status with the code inside the body, which may differ: status 400
// carries code 21405 in the second case.
TEST_F(KsefExamples, ErrorAnswersBecomeMessagesWithKsefsCodeAndDescription)
{
    struct Case {
        const char* example;
        long status;
        int code;
        const char* message;
    } cases[] = {
        {"exception", 400, 12345, "KSeF odmówił (HTTP 400, kod 12345: Opis błędu. (Opcjonalne dodatkowe szczegóły błędu.))"},
        {"badRequest", 400, 21405,
         "KSeF odmówił (HTTP 400, kod 21405: Błąd walidacji danych wejściowych. (Wskazany kod formularza nie jest "
         "wspierany.))"},
        {"tooManyRequests", 429, 429,
         "KSeF odmówił (HTTP 429, kod 429: Too Many Requests (Przekroczono limit 20 żądań na minutę. Spróbuj ponownie "
         "po 30 sekundach.)); KSeF ogranicza liczbę zapytań, spróbuj ponownie za 30 s"},
    };
    for (const Case& c : cases) {
        // A new transport for each case, because the last answer of a shared one would be repeated
        // before the next case's answer.
        ScriptedTransport http;
        QueueAuthentication(http);
        // All three answers carry a retry time of 30, but only the 429 message is expected to
        // mention it.
        http.Queue("POST /sessions/online", c.status, fExamples[c.example], 30);
        KsefClient client(http, "https://api-test.ksef.mf.gov.pl/v2", fPolicy);
        ASSERT_TRUE(client.Authenticate("5265877635", "t").ok);
        KsefSession session;
        KsefOutcome outcome = client.OpenSession(&session);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.message, c.message);
    }
}

TEST_F(KsefExamples, CertificatesThatCannotBeReadAreNotUsed)
{
    // The example's certificates are cut short: nothing is encrypted with them, nothing sent.
    ScriptedTransport http;
    http.Queue("GET /security/public-key-certificates", 200, fExamples["publicKeys"]);
    http.Queue("POST /auth/challenge", 200, fExamples["challenge"]);
    KsefClient client(http, "https://api-test.ksef.mf.gov.pl/v2", fPolicy);
    KsefOutcome outcome = client.Authenticate("5265877635", "t");
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("KSeF nie podał ważnego klucza publicznego (KsefTokenEncryption)"),
              std::string::npos)
        << outcome.message;
    // The keys are fetched first; with none usable the client must stop before it asks for a
    // challenge.
    EXPECT_EQ(http.Count("POST /auth/challenge"), 0u);
}

TEST_F(KsefExamples, AFailedAuthenticationSaysWhy)
{
    const std::string status = "GET /auth/" + fExamples["ksefToken"]["referenceNumber"].get<std::string>();
    ScriptedTransport http;
    // fKeys was already filled by SetUp. A transport of its own is needed because fHttp has a
    // successful status queued.
    http.Queue("GET /security/public-key-certificates", 200, fKeys);
    http.Queue("POST /auth/challenge", 200, fExamples["challenge"]);
    http.Queue("POST /auth/ksef-token", 202, fExamples["ksefToken"]);
    http.Queue(status, 200, fExamples["authFailed"]);
    KsefClient client(http, "https://api-test.ksef.mf.gov.pl/v2", fPolicy);
    KsefOutcome outcome = client.Authenticate("5265877635", "t");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "uwierzytelnianie w KSeF nieudane (kod 400: Uwierzytelnianie zakończone "
                               "niepowodzeniem (Nieważny certyfikat.))");
    // With the status failed there is nothing to redeem, so the flow must end here.
    EXPECT_EQ(http.Count("POST /auth/token/redeem"), 0u);
}

TEST_F(KsefExamples, AReferenceNumberStaysOnePathSegment)
{
    KsefClient client(fHttp, "https://api-test.ksef.mf.gov.pl/v2", fPolicy);
    ASSERT_TRUE(client.Authenticate("5265877635", "t").ok);
    KsefInvoiceState state;
    // No answer is queued, so this ends in a 404 and the outcome is not looked at; what matters is
    // the address that was asked for.
    client.InvoiceStatus("../../security/public-key-certificates?x=", "a/b", &state);
    // Slashes, the question mark and the equals sign are escaped, so both arguments stay inside
    // their segments. An unescaped "?" would have cut the path short in the transport.
    EXPECT_EQ(fHttp.Count("GET /sessions/..%2F..%2Fsecurity%2Fpublic-key-certificates%3Fx%3D/invoices/a%2Fb"), 1u);
    EXPECT_EQ(fHttp.Count("GET /security/public-key-certificates"), 1u) << "only the authentication's own";
}

TEST_F(KsefExamples, A401RefreshesOnceAndThenSaysSo)
{
    KsefClient client(fHttp, "https://api-test.ksef.mf.gov.pl/v2", fPolicy);
    ASSERT_TRUE(client.Authenticate("5265877635", "t").ok);
    // The only answer, so the repeat after the refresh gets a 401 as well.
    fHttp.Queue("GET /sessions/S/invoices/I", 401, fExamples["unauthorized"]);
    // Authenticate may already have refreshed, so only the difference from this count belongs to
    // the call under test.
    const size_t before = fHttp.Count("POST /auth/token/refresh");
    KsefInvoiceState state;
    KsefOutcome outcome = client.InvoiceStatus("S", "I", &state);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "KSeF odmówił (HTTP 401, Unauthorized (Wymagane jest uwierzytelnienie.))");
    // The first request and a single repeat; a second 401 is reported instead of tried again.
    EXPECT_EQ(fHttp.Count("GET /sessions/S/invoices/I"), 2u);
    // Once because of the 401, once more each time because the examples' tokens have expired.
    EXPECT_EQ(fHttp.Count("POST /auth/token/refresh") - before, 3u);
}

} // namespace
