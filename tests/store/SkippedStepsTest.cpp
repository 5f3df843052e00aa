// A file an earlier program brought to version 8 without the sale's facts and the offline
// invoices (those steps did not exist yet) gets both when it is updated; a file that took
// every step keeps its objects as they are.
#include <gtest/gtest.h>

#include <set>

#include "SqlOnFile.h"
#include "TempFolder.h"
#include "store/DataFileMaker.h"
#include "store/DataMigration.h"
#include "store/migrations/MigrationSteps.h"

namespace {

// The file as such a program left it: the eight tables, the steps it had, version 8.
std::string FileAtEightWithout(const TempFolder& folder, const std::set<int>& missing)
{
    const std::string path = folder.File("data.db");
    std::string sql = DataFileMaker::Schema();
    for (const MigrationStep& step : MigrationSteps())
        if (step.version <= 8 && missing.count(step.version) == 0)
            sql += step.sql();
    sql += "INSERT INTO documents (id, numer) VALUES (1, '0001/2026');"
           "INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) "
           "VALUES (1, 'prod', 'accepted', '7790000008-20260105-0100000000AA-01');"
           "PRAGMA user_version=8;";
    EXPECT_EQ(ExecOnFile(path, sql), "");
    return path;
}

std::string Objects(const std::string& path)
{
    return ValueOnFile(path, "SELECT group_concat(type || ' ' || name || ': ' || sql, '\n') FROM "
                             "(SELECT type, name, sql FROM sqlite_master ORDER BY type, name)");
}

TEST(SkippedSteps, AFileAtEightWithoutTheSaleFactsAndOfflineInvoicesGetsBoth)
{
    TempFolder folder;
    const std::string path = FileAtEightWithout(folder, {3, 7});
    std::string error;
    ASSERT_TRUE(DataMigration::Run(path, "2027-01-03", &error)) << error;
    EXPECT_EQ(ValueOnFile(path, "PRAGMA user_version"), std::to_string(DataMigration::Latest()));

    TempFolder fresh;
    ASSERT_TRUE(DataFileMaker::Create(fresh.File("new.db"), &error)) << error;
    EXPECT_EQ(Objects(path), Objects(fresh.File("new.db"))) << "the same tables and triggers as a new file";
    EXPECT_EQ(ValueOnFile(path, "SELECT count(*) FROM company_vat"), "1");

    // The new tables' guards hold: the production invoice's facts cannot be added to.
    EXPECT_NE(ExecOnFile(path, "INSERT INTO document_sale (document_id, buyer_country) VALUES (1, 'DE')"), "");
    EXPECT_EQ(ExecOnFile(path, "INSERT INTO documents (id, numer) VALUES (2, '0002/2026');"
                               "INSERT INTO document_sale (document_id, buyer_country) VALUES (2, 'DE')"),
              "");
    EXPECT_EQ(ValueOnFile(path, "SELECT count(*) FROM ksef_offline"), "0");
}

TEST(SkippedSteps, AFileThatTookEveryStepKeepsItsObjectsAndRows)
{
    TempFolder folder;
    const std::string path = FileAtEightWithout(folder, {});
    ASSERT_EQ(ExecOnFile(path, "UPDATE company_vat SET cash_accounting = 1;"
                               "INSERT INTO documents (id, numer) VALUES (2, '0002/2026');"
                               "INSERT INTO document_sale (document_id, buyer_country, buyer_private) "
                               "VALUES (2, 'DE', 1);"),
              "");
    const std::string before = Objects(path);
    std::string error;
    ASSERT_TRUE(DataMigration::Run(path, "2027-01-03", &error)) << error;
    EXPECT_EQ(ValueOnFile(path, "SELECT cash_accounting FROM company_vat"), "1");
    EXPECT_EQ(ValueOnFile(path, "SELECT buyer_country || buyer_private FROM document_sale WHERE document_id = 2"),
              "DE1");
    TempFolder fresh;
    ASSERT_TRUE(DataFileMaker::Create(fresh.File("new.db"), &error)) << error;
    EXPECT_EQ(Objects(path), Objects(fresh.File("new.db")));
    EXPECT_NE(before, "");
}

} // namespace
