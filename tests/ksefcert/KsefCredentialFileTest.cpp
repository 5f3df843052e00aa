// The files a firm has its KSeF certificate in: each form read, and everything that
// must be refused refused with its reason.
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/pem.h>

#include <ctime>
#include <fstream>
#include <memory>

#include "TestCertificates.h"
#include "ksef/cert/KsefCredentialFile.h"

namespace {

using Type = KsefCertificateType;

class KsefCredentialFileTest : public ::testing::Test {
protected:
    // Reads and checks the files as the import does; "" when taken, else the reason.
    static std::string Refusal(const KsefCredentialFiles& files, const std::string& password, Type wanted,
                               KsefCredential* credential = nullptr)
    {
        KsefCredential read;
        std::string error;
        if (!KsefCredentialFile::Read(files, password, &read, &error))
            return error;
        if (!read.Check(wanted, static_cast<long long>(std::time(nullptr)), &error))
            return error;
        if (credential != nullptr)
            *credential = read;
        return "";
    }
    static KsefCredentialFiles Pair(const TestCertificates::Made& made, bool der = false)
    {
        KsefCredentialFiles files;
        files.certificatePath = der ? made.der : made.crt;
        files.keyPath = made.key;
        return files;
    }
    static KsefCredentialFiles Pkcs12(const TestCertificates::Made& made)
    {
        KsefCredentialFiles files;
        files.pkcs12Path = made.p12;
        return files;
    }

    TestCertificates fCertificates;
};

TEST_F(KsefCredentialFileTest, EachFormOfEachKeyIsReadWithWhatTheCertificateSays)
{
    struct Case {
        const char* key;
        const char* form;
        const char* describe;
    } cases[] = {{"ec", "pem", "EC 256"},  {"ec", "der", "EC 256"},  {"ec", "p12", "EC 256"},
                 {"rsa", "pem", "RSA 2048"}, {"rsa", "der", "RSA 2048"}, {"rsa", "p12", "RSA 2048"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.form);
        TestCertificates::Recipe recipe;
        recipe.key = c.key;
        const TestCertificates::Made made = fCertificates.Make(std::string(c.key) + c.form, recipe);
        const KsefCredentialFiles files = std::string(c.form) == "p12" ? Pkcs12(made) : Pair(made, std::string(c.form) == "der");
        KsefCredential credential;
        ASSERT_EQ(Refusal(files, TestCertificates::kPassword, Type::kAuthentication, &credential), "");
        EXPECT_EQ(credential.key.Describe(), c.describe);
        EXPECT_EQ(credential.certificate.Type(), Type::kAuthentication);
        EXPECT_EQ(credential.certificate.OwnerName(), "Hurtownia Łąka");
        EXPECT_EQ(credential.certificate.Nip(), "7790000008");
        EXPECT_EQ(credential.certificate.SerialHex(), made.serial);
        EXPECT_EQ(credential.certificate.Fingerprint(), made.fingerprint);
        EXPECT_LT(credential.certificate.ValidFrom(), std::time(nullptr));
        EXPECT_GT(credential.certificate.ValidTo(), std::time(nullptr) + 360 * 86400);
    }
}

TEST_F(KsefCredentialFileTest, OwnersAreReadAsKsefReadsThem)
{
    struct Case {
        const char* name;
        TestCertificates::Recipe recipe;
        const char* nip;
        const char* pesel;
    };
    TestCertificates::Recipe seal, person, neither;
    seal.seal = true;
    person.nip.clear();
    person.pesel = "88102341294";
    neither.nip.clear();
    const Case cases[] = {{"seal", seal, "7790000008", ""}, {"person", person, "", "88102341294"},
                          {"neither", neither, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KsefCredential credential;
        ASSERT_EQ(Refusal(Pair(fCertificates.Make(c.name, c.recipe)), TestCertificates::kPassword,
                          Type::kAuthentication, &credential),
                  "");
        EXPECT_EQ(credential.certificate.Nip(), c.nip);
        EXPECT_EQ(credential.certificate.Pesel(), c.pesel);
    }
}

TEST_F(KsefCredentialFileTest, WhatCannotServeIsRefusedWithItsReason)
{
    TestCertificates::Recipe expired, early, offline, rsa1024, ec192;
    expired.fromDays = -400;
    expired.days = -2;
    early.fromDays = 3;
    offline.type = "Offline";
    rsa1024.key = "rsa1024";
    ec192.key = "ec192";
    const TestCertificates::Made good = fCertificates.Make("good"), other = fCertificates.Make("other");
    KsefCredentialFiles mismatched = Pair(good);
    mismatched.keyPath = other.key;
    KsefCredentialFiles certificateAsKey = Pair(good);
    certificateAsKey.keyPath = good.crt;
    const std::string text = fCertificates.Folder() + "/notes.txt";
    std::ofstream(text) << "to nie certyfikat\n";
    KsefCredentialFiles neither = Pair(good);
    neither.certificatePath = text;
    KsefCredentialFiles p12AsText;
    p12AsText.pkcs12Path = text;
    KsefCredentialFiles missing = Pair(good);
    missing.keyPath = fCertificates.Folder() + "/nie-ma.key";

    struct Case {
        const char* what;
        KsefCredentialFiles files;
        std::string password;
        Type wanted;
        const char* reason;
    } cases[] = {
        {"wrong password, pair", Pair(good), "złe hasło", Type::kAuthentication, "złe hasło klucza"},
        {"wrong password, PKCS#12", Pkcs12(good), "złe hasło", Type::kAuthentication, "złe hasło pliku PKCS#12"},
        {"another certificate's key", mismatched, TestCertificates::kPassword, Type::kAuthentication,
         "nie pasuje do certyfikatu"},
        {"expired", Pair(fCertificates.Make("expired", expired)), TestCertificates::kPassword, Type::kAuthentication,
         "wygasł"},
        {"not valid yet", Pair(fCertificates.Make("early", early)), TestCertificates::kPassword,
         Type::kAuthentication, "ważny dopiero od"},
        {"Offline offered for login", Pair(fCertificates.Make("offline", offline)), TestCertificates::kPassword,
         Type::kAuthentication, "typu Offline"},
        {"login certificate offered as Offline", Pair(good), TestCertificates::kPassword, Type::kOffline,
         "potrzebny jest certyfikat typu Offline"},
        {"RSA 1024", Pair(fCertificates.Make("rsa1024", rsa1024)), TestCertificates::kPassword,
         Type::kAuthentication, "klucz RSA ma 1024 bitów"},
        {"EC P-192", Pair(fCertificates.Make("ec192", ec192)), TestCertificates::kPassword, Type::kAuthentication,
         "krzywa klucza EC ma 192 bitów"},
        {"text as certificate", neither, TestCertificates::kPassword, Type::kAuthentication, "to nie jest certyfikat"},
        {"text as PKCS#12", p12AsText, TestCertificates::kPassword, Type::kAuthentication,
         "to nie jest plik PKCS#12"},
        {"certificate as key", certificateAsKey, TestCertificates::kPassword, Type::kAuthentication,
         "to nie jest klucz prywatny"},
        {"missing key file", missing, TestCertificates::kPassword, Type::kAuthentication, "nie ma takiego pliku"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reason = Refusal(c.files, c.password, c.wanted);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST_F(KsefCredentialFileTest, AKeyInTheClearIsRefused)
{
    const TestCertificates::Made made = fCertificates.Make("clear");
    KsefCredential credential;
    std::string error;
    ASSERT_TRUE(KsefCredentialFile::Read(Pair(made), TestCertificates::kPassword, &credential, &error)) << error;
    // What a careless export looks like: the same key as PKCS#8 with no password.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    ASSERT_EQ(PEM_write_bio_PKCS8PrivateKey(bio.get(), credential.key.Handle(), nullptr, nullptr, 0, nullptr, nullptr), 1);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    const std::string clear = fCertificates.Folder() + "/clear.pem";
    std::ofstream(clear) << std::string(data, static_cast<size_t>(length));
    KsefCredentialFiles files = Pair(made);
    files.keyPath = clear;
    for (const char* password : {"", TestCertificates::kPassword})
        EXPECT_NE(Refusal(files, password, Type::kAuthentication).find("nie jest zaszyfrowany"), std::string::npos);
}

} // namespace
