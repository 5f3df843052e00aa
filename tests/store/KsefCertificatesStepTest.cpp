// The data file step that adds the firm's KSeF certificates and the choice of login: a
// file that has sent with a token keeps the token, every other file logs in with a
// certificate; one certificate of each type is held.
#include <gtest/gtest.h>

#include "SqlOnFile.h"
#include "TempFolder.h"
#include "store/DataFileMaker.h"
#include "store/DataMigration.h"
#include "store/KsefCertificateTable.h"
#include "store/dbSQL.h"
#include "store/migrations/MigrationSteps.h"

namespace {

// A file as the program left it before the certificates: the eight tables and every
// earlier step, whatever they are.
std::string FileBeforeCertificates(const TempFolder& folder, const std::string& more)
{
    const std::string path = folder.File("data.db");
    std::string sql = DataFileMaker::Schema();
    int version = 0;
    // Takes the steps numbered below 4 and remembers the last one's number, so that the migration
    // under test starts right after them.
    for (const MigrationStep& step : MigrationSteps())
        if (step.version < 4) {
            sql += step.sql();
            version = step.version;
        }
    // The caller's SQL runs last because it may fill tables that the earlier steps create. EXPECT
    // is used since gtest's ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(ExecOnFile(path, sql + "PRAGMA user_version=" + std::to_string(version) + ";" + more), "");
    return path;
}

// Brings up one file that never sent and one with a register record, then compares the login each
// ends with. The record is from the test environment, so sending there is enough to keep the
// token.
TEST(KsefCertificatesStep, TheLoginIsTheTokenOnlyWhereATokenHasSentAlready)
{
    struct Case {
        const char* what;
        const char* more;
        const char* login;
    } cases[] = {
        {"never sent", "", "cert"},
        {"sent with a token", "INSERT INTO documents (id, numer) VALUES (1, '1/2026');"
                              "INSERT INTO ksef_invoices (document_id, environment, status) VALUES (1, 'test', 'accepted');",
         "token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case: both use the name data.db and the same backup date.
        TempFolder folder;
        const std::string path = FileBeforeCertificates(folder, c.more);
        std::string error;
        ASSERT_TRUE(DataMigration::Run(path, "2027-01-02", &error)) << error;
        EXPECT_EQ(ValueOnFile(path, "SELECT login FROM ksef_settings"), c.login);
        // The step only makes room for certificates and puts none in.
        EXPECT_EQ(ValueOnFile(path, "SELECT count(*) FROM ksef_certificates"), "0");
        EXPECT_EQ(ValueOnFile(folder.File("backup/data-2027-01-02.db"), "SELECT count(*) FROM sqlite_master "
                                                                "WHERE name='ksef_certificates'"),
                  "0")
            << "the day's copy is of the file before the step";
    }
    // A file made new does not pass through the migration here, yet must end with the same login
    // as one that never sent.
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(DataFileMaker::Create(folder.File("new.db"), &error)) << error;
    EXPECT_EQ(ValueOnFile(folder.File("new.db"), "SELECT login FROM ksef_settings"), "cert");
}

TEST(KsefCertificatesStep, OneCertificateOfEachTypeIsHeld)
{
    TempFolder folder;
    const std::string path = folder.File("data.db");
    std::string error;
    ASSERT_TRUE(DataFileMaker::Create(path, &error)) << error;
    dbSQL db(path, dbSQL::kReadWrite);
    KsefCertificateTable table(db);
    // Both rows have the same type, so the second save must take the place of the first. Together
    // with the offline row below that leaves two rows, not three.
    for (const char* serial : {"0000000000000001", "0000000000000002"}) {
        KsefCertificateRow row;
        row.type = "authentication";
        row.certificate = "PEM";
        row.serial = serial;
        row.fingerprint = "AB";
        row.validFrom = row.validTo = "2027-01-02T00:00:00Z";
        row.keyPlace = "keyring";
        ASSERT_TRUE(table.Save(&row, &error)) << error;
    }
    KsefCertificateRow offline;
    offline.type = "offline";
    offline.certificate = offline.serial = offline.fingerprint = offline.validFrom = offline.validTo = "x";
    offline.keyPlace = "file";
    offline.keyPath = "/home/firma/offline.key";
    ASSERT_TRUE(table.Save(&offline, &error)) << error;
    std::vector<KsefCertificateRow> rows;
    ASSERT_TRUE(table.All(&rows, &error)) << error;
    ASSERT_EQ(rows.size(), 2u);
    // The listing puts authentication before offline, and the serial is that of the later save.
    EXPECT_EQ(rows[0].type + "|" + rows[0].serial, "authentication|0000000000000002");
    EXPECT_EQ(rows[1].keyPath, "/home/firma/offline.key");
    offline.keyPlace = "cloud";
    EXPECT_FALSE(table.Save(&offline, &error)) << "where a key is, is one of two places";
    ASSERT_TRUE(table.Remove("authentication", &error)) << error;
    KsefCertificateRow found;
    // False with an empty error means there is no such certificate; a failed read would leave a
    // text.
    EXPECT_FALSE(table.Find("authentication", &found, &error));
    EXPECT_EQ(error, "");
}

} // namespace
