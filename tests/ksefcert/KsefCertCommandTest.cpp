// kolvex-ksef with a KSeF certificate, as a firm runs it: each file form loaded, shown
// and removed; invoices sent, their status and UPO, through the certificate; refusals
// that store nothing; an expired certificate never used; a token KSeF no longer takes.
#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <signal.h>

#include <cctype>
#include <memory>

#include "KsefDataFile.h"
#include "KsefTool.h"
#include "StandIn.h"
#include "TestCertificates.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "ksef/cert/KsefCredentialFile.h"
#include "ksef/cert/KsefKeyStore.h"
#include "store/dbSQL.h"

namespace {

const char* const kPasswordVariable = "KOLVEX_KSEF_KEY_PASSWORD";

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class KsefCertCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::Options options;
        options.caDir = fCertificates.CaDir();
        Start(options);
    }
    void Start(const StandIn::Options& options)
    {
        fStandIn = std::make_unique<StandIn>(options);
        ASSERT_TRUE(fStandIn->Started());
    }

    // kolvex-ksef args on the test's data file, the key's password in the environment.
    int Run(std::vector<std::string> args, const std::string& input = std::string(),
            std::map<std::string, std::string> environment = {{kPasswordVariable, TestCertificates::kPassword}})
    {
        args.insert(args.end(), {"--data", fData.Path()});
        Tool tool(fData.Folder(), args, environment, input);
        const int code = tool.Wait();
        fOut = tool.Out();
        fErr = tool.Err();
        return code;
    }
    std::vector<std::string> Online(std::vector<std::string> args) const
    {
        args.insert(args.end(), {"--env", "test", "--api", fStandIn->Address()});
        return args;
    }
    int Import(const TestCertificates::Made& made)
    {
        return Run({"cert", "import", "--cert", made.crt, "--key", made.key});
    }
    // The stand-in's requests of one kind ("POST /auth/xades-signature").
    size_t Requests(const std::string& request) const
    {
        size_t count = 0;
        const std::string method = request.substr(0, request.find(' ')), path = request.substr(request.find(' ') + 1);
        for (const std::string& line : fStandIn->Events("request"))
            count += line.find("\"method\": \"" + method + "\", \"path\": \"" + path + "\"") != std::string::npos;
        return count;
    }

    TestCertificates fCertificates;
    KsefDataFile fData;
    std::unique_ptr<StandIn> fStandIn;
    std::string fOut, fErr;
};

TEST_F(KsefCertCommand, EachFileFormLoadsAndShowsWhatTheCertificateSays)
{
    TestCertificates::Recipe rsa;
    rsa.key = "rsa";
    const TestCertificates::Made ec = fCertificates.Make("ec"), rsaMade = fCertificates.Make("rsa", rsa);
    struct Case {
        const char* form;
        std::vector<std::string> files;
        const TestCertificates::Made* made;
        const char* keyForm;
        bool passwordOnInput;
    } cases[] = {
        {"PEM pair", {"--cert", ec.crt, "--key", ec.key}, &ec, "pkcs8", false},
        {"DER certificate", {"--cert", rsaMade.der, "--key", rsaMade.key}, &rsaMade, "pkcs8", true},
        {"PKCS#12", {"--p12", ec.p12}, &ec, "pkcs12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::vector<std::string> args = {"cert", "import"};
        args.insert(args.end(), c.files.begin(), c.files.end());
        const int code = c.passwordOnInput ? Run(args, std::string(TestCertificates::kPassword) + "\n", {})
                                           : Run(args);
        ASSERT_EQ(code, 0) << fErr;
        EXPECT_NE(fOut.find("Uwierzytelnianie: Hurtownia Łąka (NIP 7790000008)"), std::string::npos) << fOut;
        EXPECT_NE(fOut.find("numer seryjny " + c.made->serial), std::string::npos) << fOut;
        EXPECT_NE(Lower(fOut).find("sha-256: " + Lower(c.made->fingerprint)), std::string::npos) << fOut;
        EXPECT_EQ(fData.Value("SELECT serial || '|' || key_place || '|' || key_form FROM ksef_certificates "
                              "WHERE type='authentication'"),
                  c.made->serial + "|file|" + c.keyForm);
        EXPECT_EQ(fData.Value("SELECT login FROM ksef_settings"), "cert");
        ASSERT_EQ(Run({"cert", "show"}), 0) << fErr;
        EXPECT_NE(Lower(fOut).find(Lower(c.made->fingerprint)), std::string::npos) << fOut;
    }
    ASSERT_EQ(Run({"cert", "remove"}), 0) << fErr;
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_certificates"), "0");
    ASSERT_EQ(Run({"cert", "show"}), 0);
    EXPECT_NE(fOut.find("Nie wczytano certyfikatu KSeF"), std::string::npos) << fOut;
}

TEST_F(KsefCertCommand, ARefusedFileKeepsNothing)
{
    TestCertificates::Recipe offline;
    offline.type = "Offline";
    const TestCertificates::Made made = fCertificates.Make("good"), other = fCertificates.Make("other");
    struct Case {
        std::vector<std::string> args;
        std::string password;
        int code;
        const char* said;
    } cases[] = {
        {{"cert", "import", "--cert", made.crt, "--key", made.key}, "złe hasło", 1, "złe hasło klucza"},
        {{"cert", "import", "--cert", made.crt, "--key", other.key}, TestCertificates::kPassword, 1,
         "nie pasuje do certyfikatu"},
        {{"cert", "import", "--p12", fCertificates.Make("offline", offline).p12}, TestCertificates::kPassword, 1,
         "typu Offline"},
        {{"cert", "import", "--cert", made.crt}, TestCertificates::kPassword, 2, "podaj --cert i --key albo samo --p12"},
        {{"cert", "import", "--p12", made.p12, "--key", made.key}, TestCertificates::kPassword, 2,
         "podaj --cert i --key albo samo --p12"},
        {{"cert", "import", "--p12", made.p12, "--type", "login"}, TestCertificates::kPassword, 2,
         "--type przyjmuje authentication albo offline"},
        {{"cert", "revoke", "--serial", "12345", "--env", "test"}, TestCertificates::kPassword, 2, "16 cyfr"},
        {{"send", "1", "--env", "test", "--auth", "podpis"}, TestCertificates::kPassword, 2,
         "--auth przyjmuje cert albo token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(Run(c.args, "", {{kPasswordVariable, c.password}}), c.code) << fErr;
        EXPECT_NE(fErr.find(c.said), std::string::npos) << fErr;
        EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_certificates"), "0");
    }
    // The Offline type goes in where an Offline certificate belongs.
    ASSERT_EQ(Run({"cert", "import", "--type", "offline", "--p12", fCertificates.Make("offline2", offline).p12}), 0)
        << fErr;
    EXPECT_EQ(fData.Value("SELECT type || '|' || (SELECT login FROM ksef_settings) FROM ksef_certificates"),
              "offline|cert");
}

TEST_F(KsefCertCommand, InvoicesGoThroughTheCertificateWithTheirStatusAndUpo)
{
    fData.AddInvoice(1);
    fData.AddInvoice(2);
    ASSERT_EQ(Import(fCertificates.Make("firm")), 0) << fErr;
    // The certificate is the default once held; the key's password once, on standard input.
    ASSERT_EQ(Run(Online({"send", "1", "2"}), std::string(TestCertificates::kPassword) + "\n", {}), 0) << fErr;
    EXPECT_EQ(fData.Value("SELECT group_concat(status) FROM ksef_invoices ORDER BY document_id"), "accepted,accepted");
    EXPECT_EQ(Requests("POST /auth/xades-signature"), 1u);
    EXPECT_EQ(Requests("POST /auth/ksef-token"), 0u);
    ASSERT_EQ(Run({"status", "1", "2"}), 0) << fErr;
    EXPECT_NE(fOut.find("przyjęta\t7790000008-"), std::string::npos) << fOut;
    ASSERT_EQ(Run({"upo", "2", "--out", fData.Folder() + "/upo.xml"}), 0) << fErr;
    EXPECT_NE(Slurp(fData.Folder() + "/upo.xml").find("<NumerKSeFDokumentu>7790000008-"), std::string::npos);
    // --auth token still logs in with a token, where KSeF takes one.
    fData.AddInvoice(3);
    ASSERT_EQ(Run(Online({"send", "3", "--auth", "token"}), "", {{"KOLVEX_KSEF_TOKEN", StandIn::kToken}}), 0) << fErr;
    EXPECT_EQ(Requests("POST /auth/ksef-token"), 1u);
}

// Purchase invoices come through the certificate as well.
TEST_F(KsefCertCommand, ReceivedInvoicesAreFetchedThroughTheCertificate)
{
    StandIn::Options options;
    options.caDir = fCertificates.CaDir();
    options.received = 3;
    Start(options);
    ASSERT_EQ(Import(fCertificates.Make("firm")), 0) << fErr;
    ASSERT_EQ(Run(Online({"fetch"})), 0) << fErr;
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_received"), "3");
    EXPECT_EQ(fStandIn->Events("xades").size(), 1u);
    EXPECT_EQ(Requests("POST /auth/ksef-token"), 0u);
}

// status and upo ask KSeF, through the certificate, only what the register cannot say.
TEST_F(KsefCertCommand, StatusAndUpoAskKsefWhatTheRegisterDoesNotKnowYet)
{
    fData.AddInvoice(1);
    fData.AddInvoice(2);
    ASSERT_EQ(Import(fCertificates.Make("firm")), 0) << fErr;
    ASSERT_EQ(Run(Online({"send", "1", "2"})), 0) << fErr;
    const size_t logins = fStandIn->Events("xades").size();
    ASSERT_EQ(Run({"status"}), 0) << fErr;
    EXPECT_EQ(fStandIn->Events("xades").size(), logins) << "the register knew it all";
    // As after a run that ended before KSeF's answers came.
    ASSERT_TRUE(fData.Sql("UPDATE ksef_invoices SET status='sent', ksef_number=NULL, accepted_at=NULL, upo=NULL "
                          "WHERE document_id=1; UPDATE ksef_invoices SET upo=NULL WHERE document_id=2"));
    ASSERT_EQ(Run(Online({"status", "1"})), 0) << fErr;
    EXPECT_NE(fOut.find("ID 1\t1/2026\tprzyjęta\t7790000008-"), std::string::npos) << fOut << fErr;
    EXPECT_NE(fData.Value("SELECT upo FROM ksef_invoices WHERE document_id=1"), "");
    EXPECT_EQ(fData.Value("SELECT coalesce(upo, '') FROM ksef_invoices WHERE document_id=2"), "") << "only the one asked for";
    ASSERT_EQ(Run(Online({"upo", "2", "--out", fData.Folder() + "/upo2.xml"})), 0) << fErr;
    EXPECT_NE(Slurp(fData.Folder() + "/upo2.xml").find("<NumerKSeFDokumentu>"), std::string::npos);
    EXPECT_EQ(fStandIn->Events("xades").size(), logins + 2);
    EXPECT_EQ(fStandIn->Events("invoice").size(), 2u) << "nothing sent again";
}

TEST_F(KsefCertCommand, AnExpiredCertificateIsNeverUsedAndTheMessageSaysWhichAndSinceWhen)
{
    TestCertificates::Recipe soon;
    soon.days = 20;
    const TestCertificates::Made made = fCertificates.Make("soon", soon);
    ASSERT_EQ(Import(made), 0) << fErr;
    EXPECT_NE(fOut.find("wygasa"), std::string::npos) << "30 days before its end it says so: " << fOut;
    EXPECT_NE(fOut.find("(za 20 dni)"), std::string::npos) << fOut;
    fData.AddInvoice(1);
    // As if its end had passed: the file holds one that ended yesterday.
    ASSERT_TRUE(fData.Sql("UPDATE ksef_certificates SET certificate='" +
                          Slurp(fCertificates.Make("gone", [] {
                                              TestCertificates::Recipe recipe;
                                              recipe.fromDays = -300;
                                              recipe.days = -1;
                                              return recipe;
                                          }())
                                              .crt) +
                          "'"));
    EXPECT_EQ(Run(Online({"send", "1"})), 1);
    EXPECT_NE(fErr.find("wygasł"), std::string::npos) << fErr;
    EXPECT_NE(fErr.find("Uwierzytelnianie nr "), std::string::npos) << fErr;
    EXPECT_EQ(Requests("POST /auth/challenge"), 0u) << "nothing sent with it";
    ASSERT_EQ(Run({"cert", "show"}), 0);
    EXPECT_NE(fOut.find("wygasł"), std::string::npos) << fOut;
}

TEST_F(KsefCertCommand, ATokenKsefNoLongerTakesSaysHowToLoadACertificate)
{
    StandIn::Options options;
    options.caDir = fCertificates.CaDir();
    options.refuseTokens = true;
    Start(options);
    fData.AddInvoice(1);
    EXPECT_EQ(Run(Online({"send", "1"}), "", {{"KOLVEX_KSEF_TOKEN", StandIn::kToken}}), 1);
    for (const char* said : {"Token nieaktywny", "KSeF nie przyjmuje już tokenów", "kolvex-ksef cert import",
                             "Aplikacja Podatnika KSeF"})
        EXPECT_NE(fErr.find(said), std::string::npos) << said << ": " << fErr;
}

TEST_F(KsefCertCommand, ACertificateIsRequestedListedAndRevoked)
{
    ASSERT_EQ(Import(fCertificates.Make("firm")), 0) << fErr;
    const std::map<std::string, std::string> secrets = {{kPasswordVariable, TestCertificates::kPassword},
                                                        {"KOLVEX_KSEF_NEW_KEY_PASSWORD", "nowe hasło 2027"}};
    ASSERT_EQ(Run(Online({"cert", "request", "--type", "offline", "--name", "Kasa offline 1"}), "", secrets), 0)
        << fErr;
    EXPECT_NE(fOut.find("Offline: Hurtownia Łąka (NIP 7790000008)"), std::string::npos) << fOut;
    const std::string serial = fData.Value("SELECT serial FROM ksef_certificates WHERE type='offline'");
    ASSERT_EQ(serial.size(), 16u);
    const std::string key = fData.Value("SELECT key_path FROM ksef_certificates WHERE type='offline'");
    EXPECT_NE(Slurp(key).find("-----BEGIN ENCRYPTED PRIVATE KEY-----"), std::string::npos) << key;
    {
        // What the offline invoices will sign with: the held Offline certificate and its key.
        dbSQL db(fData.Path(), dbSQL::kReadOnly);
        KsefCredential offline;
        std::string error;
        ASSERT_TRUE(KsefCertificateStore(db).Open(KsefCertificateType::kOffline, "nowe hasło 2027", &offline, &error))
            << error;
        EXPECT_EQ(offline.certificate.SerialHex(), serial);
        EXPECT_TRUE(offline.key.Matches(offline.certificate));
        KsefKeyStore::ForgetMemory();
    }

    ASSERT_EQ(Run(Online({"cert", "list"}), "", secrets), 0) << fErr;
    EXPECT_NE(fOut.find(serial + "\tOffline\taktywny\tKasa offline 1"), std::string::npos) << fOut;
    ASSERT_EQ(Run(Online({"cert", "revoke", "--serial", serial}), "", secrets), 0) << fErr;
    EXPECT_NE(fOut.find("Był wczytany w programie: usunięto go."), std::string::npos) << fOut;
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_certificates WHERE type='offline'"), "0");
    ASSERT_EQ(Run(Online({"cert", "list"}), "", secrets), 0) << fErr;
    EXPECT_NE(fOut.find(serial + "\tOffline\tunieważniony"), std::string::npos) << fOut;
    EXPECT_EQ(Run(Online({"cert", "revoke", "--serial", serial}), "", secrets), 1);
    EXPECT_NE(fErr.find("25009"), std::string::npos) << fErr;
}

TEST_F(KsefCertCommand, KsefsLimitIsSaidBeforeAnythingIsAskedFor)
{
    StandIn::Options options;
    options.caDir = fCertificates.CaDir();
    options.certificateLimit = 1;
    Start(options);
    ASSERT_EQ(Import(fCertificates.Make("firm")), 0) << fErr;
    EXPECT_EQ(Run(Online({"cert", "request", "--type", "offline", "--name", "Kasa offline 1"}), "",
                  {{kPasswordVariable, TestCertificates::kPassword}, {"KOLVEX_KSEF_NEW_KEY_PASSWORD", "nowe hasło"}}),
              1);
    EXPECT_NE(fErr.find("certyfikatów 0 z 1"), std::string::npos) << fErr;
    EXPECT_TRUE(fStandIn->Events("enrollment").empty());
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_certificates WHERE type='offline'"), "0");
}

TEST_F(KsefCertCommand, WithATokenKsefIssuesNoCertificateAndTheMessageSaysWhereToGetOne)
{
    EXPECT_EQ(Run(Online({"cert", "request", "--type", "authentication", "--name", "Pierwszy certyfikat", "--auth",
                          "token"}),
                  "", {{"KOLVEX_KSEF_TOKEN", StandIn::kToken}, {"KOLVEX_KSEF_NEW_KEY_PASSWORD", "nowe hasło"}}),
              1);
    for (const char* said : {"25001", "Aplikacji Podatnika KSeF", "nie tokenem"})
        EXPECT_NE(fErr.find(said), std::string::npos) << said << ": " << fErr;
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_certificates"), "0");
}

// The private key and its password in none of what the program leaves behind or shows of
// itself while it runs: the data file and its WAL, the backups, the statement log and
// messages, the process's arguments and environment.
TEST_F(KsefCertCommand, TheKeyAndItsPasswordAreNowhereTheyMustNotBe)
{
    StandIn::Options options;
    options.caDir = fCertificates.CaDir();
    options.faults = {"hang-before:POST .*/invoices$:1"};
    Start(options);
    const TestCertificates::Made made = fCertificates.Make("firm");
    KsefCredential credential;
    KsefCredentialFiles files;
    files.certificatePath = made.crt;
    files.keyPath = made.key;
    std::string error;
    ASSERT_TRUE(KsefCredentialFile::Read(files, TestCertificates::kPassword, &credential, &error)) << error;
    // The key as it is in its file, and as it is once opened.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    ASSERT_EQ(PEM_write_bio_PKCS8PrivateKey(bio.get(), credential.key.Handle(), nullptr, nullptr, 0, nullptr, nullptr), 1);
    char* data = nullptr;
    const std::string clear(data, static_cast<size_t>(BIO_get_mem_data(bio.get(), &data)));
    const std::string encrypted = Slurp(made.key);
    const std::vector<std::string> secrets = {TestCertificates::kPassword, clear.substr(28, 48), encrypted.substr(38, 48)};

    fData.AddInvoice(1);
    std::string everything;
    {
        std::vector<std::string> args = {"cert", "import", "--cert", made.crt, "--key", made.key, "--verbose",
                                         "--data", fData.Path()};
        Tool tool(fData.Folder(), args, {{kPasswordVariable, TestCertificates::kPassword}});
        ASSERT_EQ(tool.Wait(), 0) << tool.Err();
        everything += tool.Out() + tool.Err();
    }
    EXPECT_NE(everything.find("SQL Exec Query: INSERT OR REPLACE INTO ksef_certificates"), std::string::npos)
        << "the log was looked at";
    std::vector<std::string> args = Online({"send", "1", "--verbose"});
    args.insert(args.end(), {"--data", fData.Path()});
    Tool send(fData.Folder(), args, {{kPasswordVariable, TestCertificates::kPassword}});
    ASSERT_TRUE(fStandIn->WaitFor("hang", 30)) << send.Err();
    const std::string proc = "/proc/" + std::to_string(send.Pid());
    const std::string cmdline = Slurp(proc + "/cmdline"), environ = Slurp(proc + "/environ");
    EXPECT_NE(cmdline.find("send"), std::string::npos);
    EXPECT_NE(environ.find("XDG_RUNTIME_DIR"), std::string::npos) << "its environment was read";
    kill(send.Pid(), SIGKILL);
    send.Wait();
    everything += send.Out() + send.Err();
    // Once more to its end, for a whole statement log.
    Tool again(fData.Folder(), args, {{kPasswordVariable, TestCertificates::kPassword}});
    ASSERT_EQ(again.Wait(), 0) << again.Err();
    everything += again.Out() + again.Err();
    EXPECT_NE(everything.find("SQL Exec Query: INSERT INTO ksef_invoices"), std::string::npos);
    for (const std::string& secret : secrets) {
        SCOPED_TRACE(secret);
        for (const std::string& left : {everything, fData.Bytes(), Tool::Backups(fData.Folder()), cmdline,
                                        environ})
            EXPECT_EQ(left.find(secret), std::string::npos);
    }
}

} // namespace
