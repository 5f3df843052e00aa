// With a keyring (with_keyring.sh gives the test one of its own): the key of the firm's
// certificate and its password go there, still encrypted, and nowhere else; logging in
// needs nothing typed; removing the certificate takes them out. Without a keyring these
// tests have nothing to look at and are skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "KsefDataFile.h"
#include "KsefTool.h"
#include "StandIn.h"
#include "TestCertificates.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "ksef/cert/KsefKeyStore.h"
#include "store/dbSQL.h"

namespace {

class KsefCertKeyring : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!KsefKeyStore::KeyringAvailable())
            GTEST_SKIP() << "no keyring on this session (see with_keyring.sh)";
    }

    TestCertificates fCertificates;
    KsefDataFile fData;
};

TEST_F(KsefCertKeyring, TheKeyAndItsPasswordGoIntoTheKeyringAndOutOfIt)
{
    const TestCertificates::Made made = fCertificates.Make("firm");
    KsefCredentialFiles files;
    files.pkcs12Path = made.p12;
    KsefHeldCertificate held;
    std::string error, key, password;
    {
        dbSQL db(fData.Path(), dbSQL::kReadWrite);
        ASSERT_TRUE(KsefCertificateStore(db).Import(files, TestCertificates::kPassword,
                                                    KsefCertificateType::kAuthentication, &held, &error))
            << error;
    }
    EXPECT_TRUE(held.inKeyring);
    EXPECT_EQ(fData.Value("SELECT key_place || '|' || key_path FROM ksef_certificates"), "keyring|");
    ASSERT_TRUE(KsefKeyStore::Lookup(made.fingerprint, &key, &password, &error)) << error;
    EXPECT_EQ(password, TestCertificates::kPassword);
    EXPECT_EQ(key.rfind("-----BEGIN ENCRYPTED PRIVATE KEY-----", 0), 0u) << "kept encrypted";
    const std::string bytes = fData.Bytes() + Tool::Backups(fData.Folder());
    EXPECT_EQ(bytes.find(TestCertificates::kPassword), std::string::npos);
    EXPECT_EQ(bytes.find(key.substr(38, 48)), std::string::npos);
    {
        dbSQL db(fData.Path(), dbSQL::kReadWrite);
        KsefCredential credential;
        EXPECT_FALSE(KsefCertificateStore::NeedsPassword(held));
        EXPECT_TRUE(KsefCertificateStore(db).Open(KsefCertificateType::kAuthentication, "", &credential, &error))
            << error;
        ASSERT_TRUE(KsefCertificateStore(db).Remove(KsefCertificateType::kAuthentication, &error)) << error;
    }
    EXPECT_FALSE(KsefKeyStore::Lookup(made.fingerprint, &key, &password, &error));
    EXPECT_EQ(error, "");
}

TEST_F(KsefCertKeyring, TheCommandLineLogsInWithNothingTyped)
{
    StandIn::Options options;
    options.caDir = fCertificates.CaDir();
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    const TestCertificates::Made made = fCertificates.Make("firm");
    fData.AddInvoice(1);
    const std::map<std::string, std::string> session = {{"DBUS_SESSION_BUS_ADDRESS", std::getenv("DBUS_SESSION_BUS_ADDRESS")},
                                                        {"XDG_RUNTIME_DIR", std::getenv("XDG_RUNTIME_DIR")}};
    std::map<std::string, std::string> withPassword = session;
    withPassword["KOLVEX_KSEF_KEY_PASSWORD"] = TestCertificates::kPassword;
    Tool import(fData.Folder(), {"cert", "import", "--cert", made.crt, "--key", made.key, "--data", fData.Path()},
                    withPassword);
    ASSERT_EQ(import.Wait(), 0) << import.Err();
    EXPECT_NE(import.Out().find("klucz w pęku kluczy"), std::string::npos) << import.Out();
    Tool send(fData.Folder(), {"send", "1", "--env", "test", "--api", standIn.Address(), "--data", fData.Path()},
                  session);
    EXPECT_EQ(send.Wait(), 0) << send.Err();
    EXPECT_EQ(send.Err().find("Hasło klucza"), std::string::npos) << "nothing asked";
    EXPECT_EQ(fData.Value("SELECT status FROM ksef_invoices WHERE document_id=1"), "accepted");
    std::string error;
    dbSQL db(fData.Path(), dbSQL::kReadWrite);
    KsefCertificateStore(db).Remove(KsefCertificateType::kAuthentication, &error);
}

} // namespace
