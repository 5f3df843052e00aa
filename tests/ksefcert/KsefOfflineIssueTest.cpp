// Issuing an invoice offline: the frozen bytes, KOD I over their hash, KOD II signed with
// the firm's Offline certificate (RSA and EC) and checked by OpenSSL against it, the
// invoice kept as it is afterwards, and what is refused.
#include <gtest/gtest.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>

#include "KsefDataFile.h"
#include "TestCertificates.h"
#include "ksef/KsefOfflineIssue.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/cert/KsefCredentialFile.h"
#include "store/OfflineRegister.h"
#include "store/dbSQL.h"

namespace {

// Base64URL without padding back to bytes.
std::string FromBase64Url(std::string text)
{
    for (char& c : text)
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (text.size() % 4)
        text += '=';
    std::string bytes;
    return KsefCrypto::DecodeBase64(text, &bytes) ? bytes : std::string();
}

// The link's signature checked as a verifier does: over the link without "https://" and
// without its last part, with the certificate's public key.
bool SignatureHolds(const std::string& crtPath, const std::string& link)
{
    const std::string scheme = "https://";
    const size_t cut = link.rfind('/');
    const std::string signedPart = link.substr(scheme.size(), cut - scheme.size());
    std::string signature = FromBase64Url(link.substr(cut + 1));
    std::unique_ptr<FILE, decltype(&fclose)> file(fopen(crtPath.c_str(), "r"), fclose);
    if (!file)
        return false;
    std::unique_ptr<X509, decltype(&X509_free)> certificate(PEM_read_X509(file.get(), nullptr, nullptr, nullptr),
                                                            X509_free);
    if (!certificate)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(X509_get_pubkey(certificate.get()), EVP_PKEY_free);
    const bool rsa = EVP_PKEY_get_base_id(key.get()) == EVP_PKEY_RSA;
    if (!rsa) {
        // R || S into the DER form OpenSSL verifies.
        if (signature.size() != 64)
            return false;
        ECDSA_SIG* pair = ECDSA_SIG_new();
        const unsigned char* raw = reinterpret_cast<const unsigned char*>(signature.data());
        ECDSA_SIG_set0(pair, BN_bin2bn(raw, 32, nullptr), BN_bin2bn(raw + 32, 32, nullptr));
        unsigned char* der = nullptr;
        const int size = i2d_ECDSA_SIG(pair, &der);
        signature.assign(reinterpret_cast<char*>(der), size);
        OPENSSL_free(der);
        ECDSA_SIG_free(pair);
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_PKEY_CTX* settings = nullptr;
    if (EVP_DigestVerifyInit(context.get(), &settings, EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    if (rsa && (EVP_PKEY_CTX_set_rsa_padding(settings, RSA_PKCS1_PSS_PADDING) != 1 ||
                EVP_PKEY_CTX_set_rsa_mgf1_md(settings, EVP_sha256()) != 1 ||
                EVP_PKEY_CTX_set_rsa_pss_saltlen(settings, 32) != 1))
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size()) == 1;
}

class KsefOfflineIssueTest : public ::testing::Test {
protected:
    KsefCredential Offline(const std::string& key, TestCertificates::Made* made, const std::string& type = "Offline")
    {
        TestCertificates::Recipe recipe;
        recipe.type = type;
        recipe.key = key;
        *made = fCertificates.Make(key + type, recipe);
        KsefCredentialFiles files;
        files.certificatePath = made->crt;
        files.keyPath = made->key;
        KsefCredential credential;
        std::string error;
        EXPECT_TRUE(KsefCredentialFile::Read(files, TestCertificates::kPassword, &credential, &error)) << error;
        return credential;
    }

    KsefDataFile fData;
    TestCertificates fCertificates;
};

TEST_F(KsefOfflineIssueTest, BothCodesCarryTheFrozenBytesAndTheOfflineSignature)
{
    for (const char* key : {"rsa", "ec"}) {
        SCOPED_TRACE(key);
        const int id = std::string(key) == "rsa" ? 1 : 2;
        fData.AddInvoice(id);
        TestCertificates::Made made;
        const KsefCredential offline = Offline(key, &made);
        dbSQL db(fData.Path(), dbSQL::kReadWrite);
        OfflineRecord frozen;
        std::string error;
        ASSERT_TRUE(KsefOfflineIssue(db).Freeze(id, OfflineMode::kOffline24, "", offline, std::time(nullptr), &frozen,
                                                &error))
            << error;
        // The stored bytes are the ones both links carry the hash of.
        const std::string stored = fData.Value("SELECT xml FROM ksef_offline WHERE document_id=" + std::to_string(id));
        const std::string hash = KsefCrypto::Base64Url(KsefCrypto::Sha256(stored));
        EXPECT_EQ(frozen.xmlSha256, KsefCrypto::Base64(KsefCrypto::Sha256(stored)));
        EXPECT_EQ(frozen.invoiceLink, "https://qr-test.ksef.mf.gov.pl/invoice/7790000008/04-05-2026/" + hash);
        EXPECT_EQ(frozen.certificateLink.rfind("https://qr-test.ksef.mf.gov.pl/certificate/Nip/7790000008/7790000008/" +
                                                   made.serial + "/" + hash + "/",
                                               0),
                  0u)
            << frozen.certificateLink;
        EXPECT_TRUE(SignatureHolds(made.crt, frozen.certificateLink));
        // A changed link (another hash) does not verify.
        std::string forged = frozen.certificateLink;
        forged[forged.find(hash) + 3] ^= 1;
        EXPECT_FALSE(SignatureHolds(made.crt, forged));
        EXPECT_EQ(frozen.mode, "offline24");
        EXPECT_EQ(frozen.issueDate, "2026-05-04");
        EXPECT_EQ(frozen.deadline, "2026-05-05");
    }
}

TEST_F(KsefOfflineIssueTest, AFrozenInvoiceIsKeptAsItIs)
{
    fData.AddInvoice(1);
    TestCertificates::Made made;
    const KsefCredential offline = Offline("ec", &made);
    OfflineRecord frozen;
    std::string error;
    {
        dbSQL db(fData.Path(), dbSQL::kReadWrite);
        ASSERT_TRUE(KsefOfflineIssue(db).Freeze(1, OfflineMode::kEmergency, "2026-05-06", offline, std::time(nullptr),
                                                &frozen, &error))
            << error;
        EXPECT_EQ(frozen.deadline, "2026-05-15");
        EXPECT_NE(KsefOfflineIssue(db).Refusal(1).find("już wystawiona offline"), std::string::npos);
    }
    const char* const changes[] = {
        "UPDATE documents SET nabywca_nazwa='Inny' WHERE id=1",
        "DELETE FROM documents WHERE id=1",
        "UPDATE documents_zamowienie SET ilosc='99' WHERE id_document='1'",
        "DELETE FROM documents_zamowienie WHERE id_document='1'",
        "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, netto) "
        "VALUES ('1', 'Dopisana', '1', 'szt', '1.00', '23', '1.00')",
        "UPDATE ksef_offline SET xml='<inny/>' WHERE document_id=1",
        "UPDATE ksef_offline SET state='correcting' WHERE document_id=1",
        "DELETE FROM ksef_offline WHERE document_id=1",
    };
    const std::string before = fData.Value("SELECT group_concat(ilosc || nazwa) FROM documents_zamowienie");
    for (const char* change : changes) {
        std::string why;
        EXPECT_FALSE(fData.Sql(change, &why)) << change;
        EXPECT_FALSE(why.empty()) << change;
    }
    EXPECT_EQ(fData.Value("SELECT group_concat(ilosc || nazwa) FROM documents_zamowienie"), before);
    EXPECT_EQ(fData.Value("SELECT xml_sha256 FROM ksef_offline WHERE document_id=1"), frozen.xmlSha256);
}

TEST_F(KsefOfflineIssueTest, WhatCannotBeIssuedOfflineIsRefusedAndNothingKept)
{
    fData.AddInvoice(1);
    TestCertificates::Made made;
    const KsefCredential offline = Offline("ec", &made);
    const KsefCredential login = Offline("ec", &made, "Authentication");
    struct Case {
        const char* what;
        int64 id;
        OfflineMode::Mode mode;
        const char* end;
        const KsefCredential* credential;
        const char* reason;
    } cases[] = {
        {"a login certificate", 1, OfflineMode::kOffline24, "", &login, "typu Offline"},
        {"no end of the failure", 1, OfflineMode::kEmergency, "", &offline, "podaj datę końca"},
        {"an end before the issue", 1, OfflineMode::kOffline, "2026-05-01", &offline, "nie może być wcześniejszy"},
        {"no such invoice", 9, OfflineMode::kOffline24, "", &offline, ""},
    };
    dbSQL db(fData.Path(), dbSQL::kReadWrite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfflineRecord frozen;
        std::string error;
        EXPECT_FALSE(KsefOfflineIssue(db).Freeze(c.id, c.mode, c.end, *c.credential, std::time(nullptr), &frozen,
                                                 &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_offline"), "0");
    // Accepted in KSeF already: nothing to issue offline.
    ASSERT_TRUE(fData.Sql("INSERT INTO ksef_invoices (document_id, environment, status, invoice_number, seller_nip, "
                          "issue_date, ksef_number, xml_sha256, sent_at, updated_at) VALUES (1, 'test', 'accepted', "
                          "'1/2026', '7790000008', '2026-05-04', '7790000008-20260504-ABCDEF123456-01', 'x', '', '')"));
    EXPECT_NE(KsefOfflineIssue(db).Refusal(1).find("jest już przyjęta w KSeF"), std::string::npos);
}

} // namespace
