// Sending corrections to the stand-in of KSeF: after their invoices, naming the KSeF
// number the invoice got, waiting (and saying why) while the invoice is not in KSeF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KsefDataFile.h"
#include "StandIn.h"
#include "ksef/api/KsefSender.h"
#include "store/KsefRegister.h"
#include "store/dbSQL.h"

namespace {

// The text of the first <name> of xml, or "<none>".
std::string Element(const std::string& xml, const std::string& name)
{
    const size_t start = xml.find("<" + name + ">");
    if (start == std::string::npos)
        return "<none>";
    // The 2 stands for the angle brackets: for P_15 found at position 0, the text begins at 0 + 4
    // + 2 = 6.
    const size_t from = start + name.size() + 2;
    return xml.substr(from, xml.find("</" + name + ">", from) - from);
}

// Gives each test a fresh data file and helpers around it. Send refills fReports, which
// FinalMessage searches, while Record reads what the run left in the register on disk.
class KsefCorrectionSend : public ::testing::Test {
protected:
    // True only when the run ended without error and its summary says all were accepted. A run
    // that fails as a whole also fails the test here, so a test that expects false from Send is
    // about a completed run in which some document was not accepted.
    bool Send(const StandIn& standIn, std::vector<int64> ids, bool unsent = false)
    {
        KsefSendOptions options;
        options.dataFile = fFile->Path();
        options.apiAddress = standIn.Address();
        options.ids = std::move(ids);
        options.unsent = unsent;
        options.policy.firstBackoffMs = 50;
        options.policy.pollIntervalMs = 50;
        options.policy.pollLimitMs = 10000;
        options.timeoutMs = 1500;
        // Reports of an earlier Send must go, or FinalMessage could return the message of a
        // previous run for the same id.
        fReports.clear();
        KsefSender sender(options, StandIn::kToken, [this](const KsefProgress& p) { fReports.push_back(p); });
        std::string error;
        const bool ok = sender.Run(&error);
        EXPECT_TRUE(ok) << error;
        return ok && sender.GetSummary().AllAccepted();
    }

    // The result of Find is not checked: for a document with no record the tests rely on the
    // status of a newly made KsefRecord, which they compare with an empty string.
    KsefRecord Record(int64 id)
    {
        dbSQL db(fFile->Path(), dbSQL::kReadOnly);
        KsefRecord record;
        std::string error;
        KsefRegister(db).Find(id, "test", &record, &error);
        return record;
    }

    std::string FinalMessage(int64 id) const
    {
        for (const KsefProgress& progress : fReports)
            if (progress.documentId == id && progress.final)
                return progress.message;
        return "<none>";
    }

    // The invoice numbers in the order the stand-in received them.
    std::vector<std::string> Received(const StandIn& standIn) const
    {
        std::vector<std::string> numbers;
        for (const std::string& line : standIn.Events("invoice")) {
            // The searched key with its opening quote is 11 characters long, so at lands on the
            // first character of the number, the 2 of 2/KOR/2026.
            const size_t at = line.find("\"number\": \"") + 11;
            numbers.push_back(line.substr(at, line.find('"', at) - at));
        }
        return numbers;
    }

    KsefDataFile fData;
    const KsefDataFile* fFile = &fData; // the file the helpers send from
    std::vector<KsefProgress> fReports;
};

TEST_F(KsefCorrectionSend, InvoicesGoFirstAndTheCorrectionNamesTheNumberKsefGave)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    // The correction sits between the two invoices, so sending by id would give 1, 2, 3; the order
    // expected below shows that it was held back.
    fData.AddCorrection(2, 1);
    fData.AddInvoice(3);
    ASSERT_TRUE(Send(standIn, {}, true));
    EXPECT_EQ(Received(standIn), (std::vector<std::string>{"1/2026", "3/2026", "2/KOR/2026"}));
    const KsefRecord correction = Record(2);
    EXPECT_EQ(correction.status, "accepted");
    EXPECT_EQ(Element(correction.xml, "RodzajFaktury"), "KOR");
    EXPECT_EQ(Element(correction.xml, "NrKSeFFaKorygowanej"), Record(1).ksefNumber);
    // 25.00 → 20.00 at 23 %: VAT 5.75 → 4.60.
    EXPECT_EQ(Element(correction.xml, "P_13_1"), "-5.00");
    EXPECT_EQ(Element(correction.xml, "P_14_1"), "-1.15");
    // The gross change is net plus VAT, -5.00 - 1.15 = -6.15; the yeast line is the same before
    // and after and adds nothing.
    EXPECT_EQ(Element(correction.xml, "P_15"), "-6.15");
}

TEST_F(KsefCorrectionSend, ACorrectionOfAnInvoiceIssuedOutsideKsefSaysSo)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    fData.AddCorrection(2, 1);
    // Only the correction is asked for, and invoice 1 has no row in the register; that makes it
    // count as issued outside KSeF instead of holding the correction back.
    ASSERT_TRUE(Send(standIn, {2}));
    EXPECT_EQ(Received(standIn), std::vector<std::string>{"2/KOR/2026"});
    EXPECT_EQ(Element(Record(2).xml, "NrKSeFN"), "1");
    EXPECT_EQ(Record(1).status, "") << "the invoice itself stays outside";
}

// While the invoice is not in KSeF, its correction is not sent; the report says why.
TEST_F(KsefCorrectionSend, ACorrectionWaitsWhileItsInvoiceIsNotInKsef)
{
    struct Case {
        const char* what;
        std::vector<std::string> faults;
        const char* registerRow; // the invoice's record before the run, or null
        const char* said;
    };
    const Case cases[] = {
        {"refused in this run", {"reject:^1/2026$:1"}, nullptr, "została odrzucona przez KSeF"},
        {"refused before", {}, "'rejected', 'Błąd weryfikacji'", "została odrzucona przez KSeF (Błąd weryfikacji)"},
        {"not yet checked", {}, "'sent', NULL", "nie ma jeszcze numeru KSeF"},
        {"failed to go", {"500:POST .*/invoices$:20"}, nullptr, "nie została wysłana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KsefDataFile data;
        fFile = &data;
        StandIn::Options options;
        options.faults = c.faults;
        StandIn standIn(options);
        ASSERT_TRUE(standIn.Started());
        data.AddInvoice(1);
        data.AddCorrection(2, 1);
        std::vector<int64> ids{1, 2};
        // A row put in beforehand plays the outcome of an earlier run, so only the correction is
        // sent; without one both documents go and the fault hits the invoice in this run.
        if (c.registerRow) {
            ASSERT_TRUE(data.Sql(std::string("INSERT INTO ksef_invoices (document_id, environment, status, error_text) "
                                              "VALUES (1, 'test', ") +
                                  c.registerRow + ")"));
            ids = {2};
        }
        EXPECT_FALSE(Send(standIn, ids));
        EXPECT_NE(FinalMessage(2).find("czeka: faktura korygowana 1/2026"), std::string::npos) << FinalMessage(2);
        EXPECT_NE(FinalMessage(2).find(c.said), std::string::npos) << FinalMessage(2);
        for (const std::string& number : Received(standIn))
            EXPECT_NE(number, "2/KOR/2026");
        EXPECT_EQ(Record(2).status, "");
    }
    // data ends with each pass of the loop, so the pointer must go back to the file the fixture
    // owns.
    fFile = &fData;
}

TEST_F(KsefCorrectionSend, KsefRefusesACorrectionOfAnInvoiceItNeverAccepted)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    fData.AddCorrection(2, 1);
    ASSERT_TRUE(fData.Sql("INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) VALUES "
                          "(1, 'test', 'accepted', '7790000008-20260504-0123456789AB-00')"));
    EXPECT_FALSE(Send(standIn, {2}));
    const KsefRecord record = Record(2);
    EXPECT_EQ(record.status, "rejected");
    EXPECT_EQ(record.errorCode, "450");
    EXPECT_NE(record.errorText.find("7790000008-20260504-0123456789AB-00"), std::string::npos) << record.errorText;
}

} // namespace
