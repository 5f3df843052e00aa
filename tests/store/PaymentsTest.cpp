// Payments: how an invoice's payment is said, what is stored, and KSeF's state as the
// lists and reports read it.
#include <gtest/gtest.h>

#include "store/InvoicePayments.h"
#include "store/KsefState.h"
#include "store/PaymentStatus.h"
#include "store/dbSQL.h"
#include "tests/support/DataSandbox.h"

namespace {

// One row of the table: the mark, the form of payment and the dates go into PaymentStatus::Of, and
// shown is the text expected back. Whether the invoice counts as paid has no column, because the
// loop derives it from how shown begins.
struct PaymentCase {
    PaymentMark::State state;
    const char* paidOn;
    bool cash;
    const char* issued;
    const char* due;
    const char* shown;
};

TEST(PaymentStatus, PaidDueOrOverdueFromTheMarkTheFormAndTheDates)
{
    // A fixed day keeps the expected counts stable. A due date of 2026-12-15 leaves 16 days to the
    // end of December plus 12 in January, hence 28.
    const char* today = "2027-01-12";
    // With kDefault the cash flag decides: a cash invoice reads as paid on its issue date. An
    // explicit mark outranks it, so kUnpaid makes a cash invoice overdue and kPaid shows paidOn
    // instead of the issue date. The due day itself is not yet overdue.
    const PaymentCase cases[] = {
        {PaymentMark::kDefault, "", false, "2027-01-02", "2027-01-16", "do 2027-01-16"},
        {PaymentMark::kDefault, "", false, "2027-01-02", "2027-01-12", "do 2027-01-12"}, // due today
        {PaymentMark::kDefault, "", false, "2027-01-04", "2027-01-11", "po terminie (1 dzień)"},
        {PaymentMark::kDefault, "", false, "2026-12-01", "2026-12-15", "po terminie (28 dni)"},
        {PaymentMark::kDefault, "", false, "2025-01-12", "2026-01-12", "po terminie (365 dni)"},
        {PaymentMark::kDefault, "", true, "2027-01-05", "2027-01-05", "zapłacona 2027-01-05"},
        {PaymentMark::kUnpaid, "", true, "2027-01-05", "2027-01-05", "po terminie (7 dni)"},
        {PaymentMark::kPaid, "2027-01-10", false, "2027-01-02", "2027-01-16", "zapłacona 2027-01-10"},
        {PaymentMark::kPaid, "2027-01-10", true, "2027-01-05", "2027-01-05", "zapłacona 2027-01-10"},
        {PaymentMark::kUnpaid, "", false, "", "-1-11-30", "niezapłacona"}, // no date to go by
        {PaymentMark::kDefault, "", true, "", "", "zapłacona"},
    };
    for (const PaymentCase& c : cases) {
        PaymentMark mark;
        mark.state = c.state;
        mark.paidOn = c.paidOn;
        const PaymentStatus status = PaymentStatus::Of(mark, c.cash, c.issued, c.due, today);
        EXPECT_EQ(status.Text(), c.shown) << c.issued << " " << c.due;
        // rfind with position 0 tests for a prefix. A plain search would also find "zapłacona"
        // inside "niezapłacona" and expect an unpaid invoice to be paid.
        EXPECT_EQ(status.Paid(), std::string(c.shown).rfind("zapłacona", 0) == 0) << c.shown;
    }
    EXPECT_EQ(DaysText(2) + "|" + DaysText(5) + "|" + DaysText(21) + "|" + DaysText(1), "2 dni|5 dni|21 dni|1 dzień");
}

TEST(KsefState, OneReadingForTheListAndTheRegister)
{
    // The error changes the list text of an unsent invoice only: "do wysłania" becomes "błąd
    // wysyłki", while a rejected one stays "odrzucona". The register shows BFK for all of these,
    // and the number once the invoice is accepted.
    const struct {
        const char* status;
        const char* number;
        const char* error;
        const char* list;
        const char* report;
    } cases[] = {
        {"", "", "", "", "BFK"}, // no record
        {"unsent", "", "", "do wysłania", "BFK"},
        {"unsent", "", "Brak połączenia z internetem", "błąd wysyłki", "BFK"},
        {"sent", "", "", "wysłana", "wysłana"},
        {"accepted", "7790000008-20270103-79EDCDF940DE-B9", "", "7790000008-20270103-79EDCDF940DE-B9",
         "7790000008-20270103-79EDCDF940DE-B9"},
        {"rejected", "", "kod 450: błąd", "odrzucona", "BFK"},
    };
    for (const auto& c : cases) {
        const KsefState state = KsefState::Of(c.status, c.number, c.error);
        EXPECT_EQ(state.ListText(), c.list) << c.status << " " << c.error;
        EXPECT_EQ(state.RegisterText(), c.report) << c.status << " " << c.error;
    }
}

class InvoicePaymentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fData.Exec("INSERT INTO documents (id, numer) VALUES (1, '0001/2027'), (2, '0002/2027'), (3, '0003/2027')");
    }
    // Built with the fixture, so it is in place before a test body creates its dbSQL without a
    // path. The tests use it to look at the stored rows without going through InvoicePayments.
    DataSandbox fData;
};

TEST_F(InvoicePaymentsTest, MarksAreStoredAllOrNoneAndOnlyForStoredInvoices)
{
    dbSQL db;
    InvoicePayments payments(db);
    std::string error;
    // An unknown id is skipped and does not fail the call: 99 gets no row, yet 1 and 2 are stored
    // and the result is true.
    ASSERT_TRUE(payments.MarkPaid({1, 2, 99}, "2027-01-10", &error)) << error;
    EXPECT_EQ(fData.Query("SELECT document_id, paid, paid_on FROM invoice_payments ORDER BY document_id"),
              (std::vector<std::vector<std::string>>{{"1", "1", "2027-01-10"}, {"2", "1", "2027-01-10"}}))
        << "no mark for an invoice that is not there";
    // Unpaid is a stored mark, not the removal of one. Invoice 2 keeps its row, so ReadAll still
    // returns two, while invoice 3, never marked, reads as kDefault.
    ASSERT_TRUE(payments.MarkUnpaid({2}, &error)) << error;
    EXPECT_EQ(payments.Read(2).state, PaymentMark::kUnpaid);
    EXPECT_EQ(payments.Read(3).state, PaymentMark::kDefault);
    EXPECT_EQ(payments.ReadAll().size(), 2u);

    // In turn: the right shape but no such day, another order of parts, nothing at all, and parts
    // without leading zeros.
    for (const char* bad : {"2027-02-30", "10.01.2027", "", "2027-1-5"}) {
        EXPECT_FALSE(payments.MarkPaid({3}, bad, &error)) << bad;
        EXPECT_NE(error.find("RRRR-MM-DD"), std::string::npos) << error;
    }
    // A failure half-way leaves every mark as it was.
    fData.Exec("CREATE TRIGGER refuse_three BEFORE INSERT ON invoice_payments WHEN NEW.document_id = 3 "
               "BEGIN SELECT RAISE(ABORT, 'nie'); END");
    // Invoice 1 is acceptable and comes first in the list; 3 trips the trigger. Invoice 1 must
    // still read 2027-01-10 afterwards, not 2027-01-11.
    EXPECT_FALSE(payments.MarkPaid({1, 3}, "2027-01-11", &error));
    EXPECT_EQ(error, "nie");
    EXPECT_EQ(payments.Read(1).paidOn, "2027-01-10");
}

TEST_F(InvoicePaymentsTest, AnInvoiceFinalInKsefTakesItsPaymentAndADeletedOneForgetsIt)
{
    fData.Exec("INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) "
               "VALUES (1, 'prod', 'accepted', '7790000008-20270103-79EDCDF940DE-B9')");
    dbSQL db;
    InvoicePayments payments(db);
    std::string error;
    ASSERT_TRUE(payments.MarkPaid({1, 2}, "2027-01-10", &error)) << error;
    ASSERT_TRUE(payments.MarkUnpaid({1}, &error)) << error;
    // Plain SQL deletes the document, bypassing InvoicePayments, so the data file itself has to
    // remove the mark.
    fData.Exec("DELETE FROM documents WHERE id=2");
    EXPECT_EQ(fData.Value("SELECT group_concat(document_id) FROM invoice_payments"), "1");
}

TEST_F(InvoicePaymentsTest, AFileWithoutTheTableHasNoMarksAndRefusesToWriteOne)
{
    fData.Exec("DROP TABLE invoice_payments");
    dbSQL db;
    InvoicePayments payments(db);
    std::string error;
    EXPECT_FALSE(payments.HasTable());
    EXPECT_TRUE(payments.ReadAll().empty());
    EXPECT_EQ(payments.Read(1).state, PaymentMark::kDefault);
    // Reading can fall back to the default, but a write has nowhere to go and must report failure,
    // or the caller would take the mark as stored.
    EXPECT_FALSE(payments.MarkPaid({1}, "2027-01-10", &error));
    EXPECT_NE(error.find("Niczego nie zapisano"), std::string::npos) << error;
}

} // namespace
