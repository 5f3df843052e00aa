// The login with a certificate against the stand-in of KSeF, which checks the XAdES
// signature by itself (lxml's exclusive C14N, python3-cryptography): RSA and EC keys,
// a NIP, a PESEL or only a fingerprint; and what KSeF refuses when it sees it.
#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "KsefDataFile.h"
#include "StandIn.h"
#include "TestCertificates.h"
#include "ksef/api/KsefClient.h"
#include "ksef/api/KsefHttp.h"
#include "ksef/cert/KsefCredentialFile.h"
#include "ksef/cert/KsefXadesSigner.h"

namespace {

using nlohmann::json;

class KsefXadesLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::Options options;
        options.caDir = fCertificates.CaDir();
        fStandIn = std::make_unique<StandIn>(options);
        ASSERT_TRUE(fStandIn->Started());
    }

    KsefCredential Load(const TestCertificates::Made& made)
    {
        KsefCredentialFiles files;
        files.certificatePath = made.crt;
        files.keyPath = made.key;
        KsefCredential credential;
        // EXPECT is used because ASSERT cannot return from a function that has a result. After a
        // failed read the test goes on with whatever credential Read left, and the message tells
        // why.
        std::string error;
        EXPECT_TRUE(KsefCredentialFile::Read(files, TestCertificates::kPassword, &credential, &error)) << error;
        return credential;
    }

    KsefOutcome Login(const KsefCredential& credential, const std::string& nip = KsefDataFile::kSellerNip)
    {
        KsefClient client(fHttp, fStandIn->Address(), Policy());
        return client.AuthenticateWithCertificate(nip, credential);
    }

    static KsefRetryPolicy Policy()
    {
        // Short waits keep the tests quick: 5000 ms of polling at 20 ms steps leaves room for
        // about 250 questions.
        KsefRetryPolicy policy;
        policy.attempts = 2;
        policy.firstBackoffMs = 20;
        policy.pollIntervalMs = 20;
        policy.pollLimitMs = 5000;
        return policy;
    }

    // A fresh challenge of the stand-in.
    std::string Challenge()
    {
        KsefHttpResponse response = Post("/auth/challenge", "{}", "application/json");
        // With the third argument false, parse gives a discarded value for bad JSON instead of
        // throwing. A JSON object without the field yields an empty challenge.
        return json::parse(response.body, nullptr, false).value("challenge", "");
    }

    KsefHttpResponse Post(const std::string& path, const std::string& body, const std::string& type)
    {
        return fHttp.Perform({"POST", fStandIn->Address() + path, {"Content-Type: " + type}, body});
    }

    // What KSeF says to a signed document sent as it is: the exception code of a refusal
    // at once, or the final status code of the login it started.
    int Verdict(const std::string& xml)
    {
        KsefHttpResponse sent = Post("/auth/xades-signature", xml, "application/xml");
        json body = json::parse(sent.body, nullptr, false);
        // Any status but 202 means that no login was started, so the code comes from the first
        // entry of the exception list; -1 stands for an entry without a code.
        if (sent.status != 202)
            return body["exception"]["exceptionDetailList"][0].value("exceptionCode", -1);
        const std::string bearer = "Authorization: Bearer " + body["authenticationToken"].value("token", "");
        KsefHttpResponse status = fHttp.Perform(
            {"GET", fStandIn->Address() + "/auth/" + body.value("referenceNumber", ""), {bearer}, ""});
        return json::parse(status.body, nullptr, false)["status"].value("code", -1);
    }

    std::string Signed(const KsefCredential& credential, const std::string& challenge,
                       const std::string& nip = KsefDataFile::kSellerNip)
    {
        KsefAuthRequest request;
        request.challenge = challenge;
        request.contextNip = nip;
        // The signing time is the real clock in whole seconds, so it falls within the validity of
        // certificates made with the default recipe.
        request.signingTime = static_cast<long long>(std::time(nullptr));
        std::string xml, error;
        EXPECT_TRUE(KsefXadesSigner::SignAuthRequest(request, credential, &xml, &error)) << error;
        return xml;
    }

    TestCertificates fCertificates;
    std::unique_ptr<StandIn> fStandIn;
    KsefHttp fHttp{5000, 5000};
};

TEST_F(KsefXadesLogin, EveryKindOfCertificateLogsIn)
{
    // A recipe starts with a NIP, so the person and the fingerprint case must clear it to be
    // issued without one. With no NIP of their own they need the seller listed in permits to log
    // in for it.
    TestCertificates::Recipe rsa, seal, person, fingerprintOnly;
    rsa.key = "rsa";
    seal.seal = true;
    person.nip.clear();
    person.pesel = "88102341294";
    person.permits = {KsefDataFile::kSellerNip};
    fingerprintOnly.nip.clear();
    fingerprintOnly.permits = {KsefDataFile::kSellerNip};
    struct Case {
        const char* name;
        TestCertificates::Recipe recipe;
        const char* subject;
    } cases[] = {{"ec", TestCertificates::Recipe(), "certificateSubject"},
                 {"rsa", rsa, "certificateSubject"},
                 {"seal", seal, "certificateSubject"},
                 {"person", person, "certificateSubject"},
                 {"fingerprint", fingerprintOnly, "certificateFingerprint"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name in one shared folder, so two cases with the same
        // name would overwrite each other's files.
        const TestCertificates::Made made = fCertificates.Make(c.name, c.recipe);
        // A new client for each case keeps an earlier login from satisfying IsAuthenticated.
        KsefClient client(fHttp, fStandIn->Address(), Policy());
        const KsefOutcome outcome = client.AuthenticateWithCertificate(KsefDataFile::kSellerNip, Load(made));
        EXPECT_TRUE(outcome.ok) << outcome.message;
        EXPECT_TRUE(client.IsAuthenticated());
        const std::vector<std::string> seen = fStandIn->Events("xades");
        ASSERT_FALSE(seen.empty());
        EXPECT_NE(seen.back().find(made.fingerprint), std::string::npos);
        EXPECT_NE(seen.back().find(c.subject), std::string::npos);
    }
}

TEST_F(KsefXadesLogin, TheSignedDocumentIsValidAgainstTheAuthSchemaOnceItsSignatureIsSet)
{
    const KsefCredential credential = Load(fCertificates.Make("ec"));
    const std::string xml = Signed(credential, Challenge());
    // The parts are sought as plain text, so a change of prefix, quoting or spacing in the signer
    // fails here even if the XML means the same.
    for (const char* part : {"<AuthTokenRequest xmlns=\"http://ksef.mf.gov.pl/auth/token/2.1\">",
                             "<SubjectIdentifierType>certificateSubject</SubjectIdentifierType>",
                             "<ContextIdentifier><Nip>7790000008</Nip></ContextIdentifier>",
                             "http://www.w3.org/2001/10/xml-exc-c14n#", "http://www.w3.org/2000/09/xmldsig#enveloped-signature",
                             "Type=\"http://uri.etsi.org/01903#SignedProperties\"", "<xades:SigningTime>",
                             "<ds:X509SerialNumber>", "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
    // The lambda is called on the spot to build a recipe inside the expression. An RSA key must
    // change the signature algorithm named in the document from ecdsa-sha256 to rsa-sha256.
    EXPECT_NE(Signed(Load(fCertificates.Make("rsa", [] {
                         TestCertificates::Recipe recipe;
                         recipe.key = "rsa";
                         return recipe;
                     }())),
                     Challenge())
                  .find("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"),
              std::string::npos);
}

TEST_F(KsefXadesLogin, KsefRefusesWhatIsNotSoundWhateverTheClientThinks)
{
    TestCertificates::Recipe expired, offline, unknown, selfSigned, stranger;
    // Both ends of the validity count from now: it began 400 days ago and ended yesterday.
    expired.fromDays = -400;
    expired.days = -1;
    offline.type = "Offline";
    unknown.unregistered = true;
    selfSigned.selfSigned = true;
    // This certificate is sound and registered, but by default it may act for its own NIP, which
    // is not the seller's.
    stranger.nip = "5265877635";
    const KsefCredential good = Load(fCertificates.Make("good"));
    const std::string valid = Signed(good, Challenge());
    // Replaces the first occurrence in a copy, so `valid` stays intact for the other rows. If the
    // text is not found, replace throws std::out_of_range, so a row cannot pass by with an
    // unaltered document.
    auto changed = [](std::string xml, const std::string& from, const std::string& to) {
        return xml.replace(xml.find(from), from.size(), to);
    };
    // The rows are all built, and their challenges fetched, before the first verdict. Putting a 1
    // after the SigningTime tag turns a year such as 2026 into 12026, and cutting out the
    // signature adds 15 for the length of its closing tag.
    struct Case {
        const char* what;
        std::string xml;
        int verdict;
    } cases[] = {
        {"the context NIP changed after signing", changed(valid, "<Nip>7790000008</Nip>", "<Nip>5265877635</Nip>"),
         9105},
        {"the signing time changed after signing",
         changed(valid, "<xades:SigningTime>", "<xades:SigningTime>1"), 9105},
        {"no signature", changed(valid, valid.substr(valid.find("<ds:Signature"),
                                                     valid.find("</ds:Signature>") + 15 - valid.find("<ds:Signature")),
                                 ""),
         9102},
        {"a challenge KSeF never gave", Signed(good, "20270102-CR-0000000000-0000000000-00"), 21111},
        {"the same challenge twice", valid, 21111},
        {"an expired certificate", Signed(Load(fCertificates.Make("expired", expired)), Challenge()), 460},
        {"an Offline certificate", Signed(Load(fCertificates.Make("offline", offline)), Challenge()), 460},
        {"a fingerprint KSeF does not know", Signed(Load(fCertificates.Make("unknown", unknown)), Challenge()),
         415},
        {"a certificate no one issued", Signed(Load(fCertificates.Make("self", selfSigned)), Challenge()), 460},
        {"another firm's certificate", Signed(Load(fCertificates.Make("stranger", stranger)), Challenge()), 415},
    };
    // This must come before the loop: it uses up the challenge of `valid`, which is why the same
    // document later gets 21111. The altered copies carry that used challenge too, yet expect 9105
    // or 9102, so the signature has to be judged before the challenge.
    EXPECT_EQ(Verdict(valid), 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Verdict(c.xml), c.verdict);
    }
}

TEST_F(KsefXadesLogin, AStaleChallengeIsRefused)
{
    StandIn::Options options;
    options.caDir = fCertificates.CaDir();
    options.faults = {"stale-challenge"};
    fStandIn = std::make_unique<StandIn>(options);
    ASSERT_TRUE(fStandIn->Started());
    const KsefOutcome outcome = Login(Load(fCertificates.Make("good")));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.code, 21111) << outcome.message;
}

} // namespace
