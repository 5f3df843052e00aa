// The register of received invoices: each KSeF number once, the file's bytes exactly,
// production invoices final whatever writes to the file, where the next fetch starts, and a
// restore that keeps what came from KSeF since the copy was made.
#include <gtest/gtest.h>

#include "DataFileFixture.h"
#include "store/DataBackup.h"
#include "store/DataFileCheck.h"
#include "store/DataRestore.h"
#include "store/ReceivedRegister.h"
#include "store/dbSQL.h"
#include "tests/support/OldDataFile.h"

namespace {

// Compared whole with the engine's error text, so a change to the wording in the data file's rules
// has to be repeated here.
const char* const kFinal = "Faktura zakupu pobrana z KSeF w środowisku produkcyjnym jest zapisem ostatecznym: "
                           "nie można jej zmienić ani usunąć.";

// Takes the fields the tests vary and fills the rest with constants. The environment and
// ksefNumber together tell invoices apart; invoiceNumber follows from the latter, so "A" gives
// "FV/A".
ReceivedInvoice Invoice(const std::string& environment, const std::string& ksefNumber, const std::string& xml)
{
    ReceivedInvoice invoice;
    invoice.environment = environment;
    invoice.ksefNumber = ksefNumber;
    invoice.sellerName = "Młyn Kłos S.A.";
    invoice.invoiceNumber = "FV/" + ksefNumber;
    invoice.issueDate = "2026-05-04";
    invoice.gross = "123.00";
    invoice.xml = xml;
    invoice.xmlSha256 = "hash";
    invoice.fetchedAt = "2026-05-05T10:00:00Z";
    return invoice;
}

// Each helper opens its own connection and closes it on return. Checks therefore read what is in
// the file, and the restore tests hold no connection of their own while the file is being
// replaced.
class ReceivedRegisterTest : public DataFileFixture {
protected:
    // Returns one flag per invoice, in the order given: true when it was added, false when its
    // number was already there. A failure is reported with EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    std::vector<bool> Store(const std::vector<ReceivedInvoice>& invoices)
    {
        dbSQL db(fDataFile, dbSQL::kReadWrite);
        std::vector<bool> added;
        std::string error;
        EXPECT_TRUE(ReceivedRegister(db).Store(invoices, &added, &error)) << error;
        return added;
    }
    // "" when sql ran, else the engine's text.
    std::string Run(const std::string& sql)
    {
        dbSQL db(fDataFile, dbSQL::kReadWrite);
        return db.exec(sql) ? "" : db.LastError();
    }
    // For queries that yield a single cell; tests that need several rows fold them into one with
    // group_concat.
    std::string One(const std::string& sql)
    {
        dbSQL db(fDataFile, dbSQL::kReadOnly);
        return db.fetch_row(sql).Text(1, 0);
    }
};

TEST_F(ReceivedRegisterTest, EachKsefNumberIsStoredOnceWithItsExactBytes)
{
    // The explicit length is needed because the text holds a NUL: built from the pointer alone,
    // the string would end after "<Faktura>", at 9 bytes.
    const std::string odd = std::string("<Faktura>\0\xff\xfe niedokończona", 26);
    EXPECT_EQ(Store({Invoice("test", "A", "<a/>"), Invoice("test", "B", odd)}), (std::vector<bool>{true, true}));
    // B again and C: only C is new; B keeps what was stored first.
    ReceivedInvoice again = Invoice("test", "B", "<inny/>");
    EXPECT_EQ(Store({again, Invoice("test", "C", "<c/>")}), (std::vector<bool>{false, true}));
    // The same number in another environment is another invoice.
    EXPECT_EQ(Store({Invoice("prod", "A", "<a/>")}), std::vector<bool>{true});
    // Five invoices were handed over and four kept: A, B and C in test, and A in prod.
    EXPECT_EQ(One("SELECT count(*) FROM ksef_received"), "4");

    dbSQL db(fDataFile, dbSQL::kReadOnly);
    ReceivedRegister received(db);
    // Store reports only flags, so the row's id has to be looked up by number before Find can be
    // called.
    const std::string id = One("SELECT id FROM ksef_received WHERE ksef_number='B'");
    ReceivedInvoice found;
    std::string error;
    ASSERT_TRUE(received.Find(std::atoll(id.c_str()), &found, &error)) << error;
    EXPECT_EQ(found.xml, odd) << "every byte, NUL and invalid UTF-8 included";
    EXPECT_EQ(found.sellerName, "Młyn Kłos S.A.");
    // False with an empty error means there is no such invoice; a failed read would leave a text
    // in error.
    EXPECT_FALSE(received.Find(999, &found, &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(received.Count("test"), 3);
}

TEST_F(ReceivedRegisterTest, AnInvoiceReceivedInProductionIsFinal)
{
    Store({Invoice("prod", "P", "<p/>"), Invoice("test", "T", "<t/>")});
    EXPECT_EQ(Run("DELETE FROM ksef_received WHERE ksef_number='P'"), kFinal);
    EXPECT_EQ(Run("UPDATE ksef_received SET xml='<inny/>' WHERE ksef_number='P'"), kFinal);
    EXPECT_EQ(Run("UPDATE ksef_received SET ksef_number='Q' WHERE ksef_number='P'"), kFinal);
    // The environment has to be fixed too: a row that could be switched to test could then be
    // deleted, as T is below.
    EXPECT_EQ(Run("UPDATE ksef_received SET environment='test' WHERE ksef_number='P'"), kFinal);
    // What the program worked out of the file may be worked out again.
    EXPECT_EQ(Run("UPDATE ksef_received SET problem='' , seller_name='X' WHERE ksef_number='P'"), "");
    EXPECT_EQ(Run("DELETE FROM ksef_received WHERE ksef_number='T'"), "") << "a test invoice has no legal force";
    // P still has its first xml and number, so the refused statements left nothing half done.
    EXPECT_EQ(One("SELECT group_concat(ksef_number || ':' || xml) FROM ksef_received"), "P:<p/>");
}

TEST_F(ReceivedRegisterTest, TheNextFetchStartsWhereTheStateSays)
{
    dbSQL db(fDataFile, dbSQL::kReadWrite);
    ReceivedRegister received(db);
    ReceivedFetchState state;
    std::string error;
    // A pair never written is not an error: the read succeeds and the empty continuation means
    // there is no point to resume from.
    ASSERT_TRUE(received.ReadState("test", "7790000008", &state, &error)) << error;
    EXPECT_TRUE(state.continuation.empty());
    state.continuation = "2026-05-04T10:22:33.123456+00:00";
    // These values do not fit in 32 bits, so they must stay 64-bit all the way into the file and
    // back.
    state.exports = {1777000000000, 1777000001000};
    ASSERT_TRUE(received.WriteState("test", "7790000008", state, &error)) << error;
    ReceivedFetchState other;
    ASSERT_TRUE(received.ReadState("prod", "7790000008", &other, &error));
    EXPECT_TRUE(other.continuation.empty()) << "each environment its own";
    // A fresh object, so that the values compared below can only come from the file and not from
    // what was set in state.
    ReceivedFetchState read;
    ASSERT_TRUE(received.ReadState("test", "7790000008", &read, &error));
    EXPECT_EQ(read.continuation, state.continuation);
    EXPECT_EQ(read.exports, state.exports);
}

TEST_F(ReceivedRegisterTest, ARestoreKeepsTheInvoicesReceivedSinceTheCopy)
{
    // Stored before the copy is made, so OLD is in both files, while NEW below exists only in the
    // current one.
    Store({Invoice("prod", "OLD", "<old/>")});
    std::string error;
    ASSERT_TRUE(DataBackup::RunOncePerDay(fDataFile, "2026-04-01", &error)) << error;
    const std::string copy = DataBackup::FolderFor(fDataFile) + "/data-2026-04-01.db";
    // After the copy: another invoice came, and the fetch moved on.
    Store({Invoice("prod", "NEW", "<new/>")});
    // Put in after the copy, which therefore has no such row. If the restore dropped it, the next
    // fetch would lose its place.
    ASSERT_EQ(Run("INSERT INTO ksef_fetch_state (environment, context_nip, continuation) VALUES ('prod', "
                  "'7790000008', '2026-06-01T00:00:00+00:00')"),
              "");
    // The counterpart: ordinary data added after the copy is expected to disappear with the
    // restore.
    ASSERT_EQ(Run("INSERT INTO clients (firma) VALUES ('Po kopii')"), "");

    DataRestore::Result result;
    ASSERT_TRUE(DataRestore::Restore(fDataFile, copy, "2026-04-01", "120000", &result, &error)) << error;
    EXPECT_EQ(result.receivedProblem, "");
    EXPECT_EQ(One("SELECT count(*) FROM clients WHERE firma='Po kopii'"), "0") << "the copy's data came back";
    EXPECT_EQ(One("SELECT group_concat(ksef_number, ',') FROM (SELECT ksef_number FROM ksef_received ORDER BY 1)"),
              "NEW,OLD");
    EXPECT_EQ(One("SELECT continuation FROM ksef_fetch_state"), "2026-06-01T00:00:00+00:00");
    // Counted after the invoices were carried over: OLD from the copy plus NEW from the replaced
    // file.
    EXPECT_EQ(result.restored.received, 2);
}

TEST_F(ReceivedRegisterTest, ACopyFromBeforeTheReceivedInvoicesGetsThemOnRestore)
{
    Store({Invoice("prod", "KEPT", "<kept/>")});
    std::string error;
    ASSERT_TRUE(DataBackup::RunOncePerDay(fDataFile, "2026-04-01", &error)) << error;
    const std::string copy = DataBackup::FolderFor(fDataFile) + "/data-2026-04-01.db";
    // Replaces the copy with a file of the old layout. The count of 0 below confirms that KEPT is
    // no longer in it, so after the restore it can only have come from the current file.
    ASSERT_TRUE(MakeOldDataFile(copy, &error)) << error;
    EXPECT_EQ(DataFileCheck::Count(copy).received, 0);
    DataRestore::Result result;
    ASSERT_TRUE(DataRestore::Restore(fDataFile, copy, "2026-04-01", "120000", &result, &error)) << error;
    EXPECT_EQ(result.receivedProblem, "");
    // The query also needs the ksef_received table, so the restored file must have gained the
    // table as well as the row.
    EXPECT_EQ(One("SELECT ksef_number FROM ksef_received"), "KEPT");
}

} // namespace
