// Page set-up and printing of the page view through the scripted print service.
#include <gtest/gtest.h>

#include <filesystem>

#include "InvoiceFixture.h"
#include "platform/app/BMessage.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/ScriptedPrintService.h"
#include "printing/PrintReviewView.h"

namespace {

// The net amount is for the whole line and is not multiplied by the quantity. 1500.00 at 23 %
// makes 1845.00 and the exempt line adds 200.00, which is the 2045.00 looked for below.
const LineRow kUsluga{"Usługa programistyczna", "10", "godz.", "1500.00", "23"};
const LineRow kSzkolenie{"Szkolenie", "1", "usł.", "200.00", "zw"};

class PrintJobTest : public InvoiceFixture {
protected:
    void SetUp() override
    {
        // The base goes first because AddInvoice needs the open data file.
        InvoiceFixture::SetUp();
        fService.Install();
        fId = AddInvoice(InvoiceRow(), {kUsluga, kSzkolenie});
    }

    std::unique_ptr<PrintReviewView> NewView(bool original = true)
    {
        // The view is 580 high while the printed page is expected to be 780 high, so the print
        // area does not follow the frame. fId is read here: a test that prints another invoice
        // must set it before this call.
        return std::make_unique<PrintReviewView>(BRect(0, 0, 616, 580), fId, original);
    }

    // Packs the three values the way PrintSettings stores them, so that the tests can read them
    // back with FromMessage. Other settings keep their defaults.
    static BMessage Settings(const char* paper, int32 scale, int32 firstPage)
    {
        PrintSettings settings;
        settings.paper = paper;
        settings.scale = scale;
        settings.firstPage = firstPage;
        BMessage message;
        settings.ToMessage(&message);
        return message;
    }

    ScriptedPrintService fService;
    int64 fId = 0;
};

// Runs of white space as one blank, none at the ends: pdftotext lays words out by
// their positions, so the blanks between separately drawn texts are its own.
std::string Collapse(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // pdftotext ends a page with a form feed, so that counts as a blank too. The bytes of
        // Polish letters in UTF-8 are all above the ASCII range and are never taken for one of
        // these.
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
        // A blank is written only after a character that is not one, so " a \n b " becomes "a b "
        // here and the loop below drops the last blank.
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool HasText(const std::vector<DrawCall>& calls, const std::string& text)
{
    for (const DrawCall& call : calls) {
        // The whole text must match, including leading blanks such as the one in " (ORYGINAŁ)".
        if (call.kind == DrawCall::kDrawString && call.text == text)
            return true;
    }
    return false;
}

// No answer is queued, so the scripted service uses its own, which lets the job go ahead. The
// dialog is given an empty message because the view holds no settings yet.
TEST_F(PrintJobTest, FirstPrintAsksForThePageSetupAndPrintsOnePage)
{
    auto view = NewView();
    view->Print();

    ASSERT_EQ(fService.SetupCalls().size(), 1u);
    EXPECT_EQ(fService.SetupCalls()[0].jobName, "Faktura setting...");
    EXPECT_TRUE(fService.SetupCalls()[0].given.IsEmpty());
    ASSERT_EQ(fService.Jobs().size(), 1u);
    const ScriptedPrintService::Job& job = fService.Jobs()[0];
    EXPECT_EQ(job.name, "Drukujemy");
    EXPECT_TRUE(job.committed);
    ASSERT_EQ(job.pages.size(), 1u);
    // Taller than the 580 of the view's frame.
    EXPECT_EQ(job.pages[0].area, BRect(0, 0, 616, 780));
    EXPECT_EQ(job.pages[0].where, BPoint(0, 0));
    EXPECT_TRUE(HasText(job.pages[0].calls, " (ORYGINAŁ)"));
    EXPECT_TRUE(HasText(job.pages[0].calls, "Do zapłaty: 2045.00 zł"));
    EXPECT_NE(view->Settings(), nullptr);
}

TEST_F(PrintJobTest, CancelledPageSetupPrintsNothingAndKeepsNoSettings)
{
    // Answers are queued before the call that opens the dialog.
    fService.QueueCancel();
    auto view = NewView();
    view->Print();

    EXPECT_EQ(fService.SetupCalls().size(), 1u);
    EXPECT_TRUE(fService.Jobs().empty());
    EXPECT_EQ(view->Settings(), nullptr);
}

// Follows one view through two prints and two further page set-ups. Only the first print may open
// a dialog; a second one would raise the count of set-up calls to 2.
TEST_F(PrintJobTest, ConfirmedSettingsAreReusedAndOfferedAgain)
{
    const BMessage a5 = Settings("A5", 100, 1);
    fService.QueueConfirm(&a5);
    auto view = NewView();
    view->Print();
    view->Print();

    // One set-up for both jobs, each printed with the confirmed settings.
    ASSERT_EQ(fService.SetupCalls().size(), 1u);
    ASSERT_EQ(fService.Jobs().size(), 2u);
    for (const ScriptedPrintService::Job& job : fService.Jobs()) {
        EXPECT_EQ(PrintSettings::FromMessage(job.settings).paper, "A5");
        EXPECT_EQ(PrintSettings::FromMessage(job.settings).scale, 100);
    }

    // The dialog opens with them; cancelling keeps them, confirming replaces them.
    fService.QueueCancel();
    EXPECT_EQ(view->PageSetup(), B_CANCELED);
    // Call 0 was the dialog of the first print, so call 1 is the one just cancelled; its given
    // message holds what the view offered.
    EXPECT_EQ(PrintSettings::FromMessage(fService.SetupCalls()[1].given).paper, "A5");
    EXPECT_EQ(PrintSettings::FromMessage(*view->Settings()).paper, "A5");

    const BMessage letter = Settings("Letter", PrintSettings::kScaleFitWidth, 1);
    fService.QueueConfirm(&letter);
    EXPECT_EQ(view->PageSetup(), B_OK);
    EXPECT_EQ(PrintSettings::FromMessage(*view->Settings()).paper, "Letter");
}

// The invoice has a single page, so a first page of 2 or more leaves nothing to spool, yet the job
// is still committed.
TEST_F(PrintJobTest, FirstPageRuleDecidesWhetherThePageIsSpooled)
{
    struct Case {
        int32 firstPage;
        size_t pages;
    };
    // 0 or less means page 1; a first page above 1 gives an empty committed job.
    const Case kCases[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 0}, {7, 0}};
    for (const Case& c : kCases) {
        // Clears the jobs of the case before, so that Jobs()[0] is this case's own. Each case also
        // takes a new view, which has no settings and therefore asks for them.
        fService.Reset();
        const BMessage settings = Settings("A4", PrintSettings::kScaleFitWidth, c.firstPage);
        fService.QueueConfirm(&settings);
        NewView()->Print();
        ASSERT_EQ(fService.Jobs().size(), 1u) << c.firstPage;
        EXPECT_TRUE(fService.Jobs()[0].committed) << c.firstPage;
        EXPECT_EQ(fService.Jobs()[0].pages.size(), c.pages) << c.firstPage;
    }
}

// The page has reached the job before the cancel takes effect, so the page count is 1 and only the
// commit is missing.
TEST_F(PrintJobTest, JobCancelledWhileSpoolingIsNotCommitted)
{
    fService.CancelAfterPages(1);
    NewView()->Print();
    ASSERT_EQ(fService.Jobs().size(), 1u);
    EXPECT_EQ(fService.Jobs()[0].pages.size(), 1u);
    EXPECT_FALSE(fService.Jobs()[0].committed);
}

TEST_F(PrintJobTest, PdfOfTheInvoiceCarriesItsTexts)
{
    // Set before printing; the PDF goes to the fixture's folder and is deleted with it.
    fService.CapturePdfIn(fFolder);
    NewView()->Print();
    ASSERT_EQ(fService.Jobs().size(), 1u);
    const std::string pdf = fService.Jobs()[0].pdf;
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(PdfPages(pdf), 1);

    // Every text drawn on the page is in the PDF, Polish letters included.
    const std::string text = Collapse(PdfText(pdf));
    for (const DrawCall& call : fService.Jobs()[0].pages[0].calls) {
        // A text of blanks alone collapses to nothing, and searching for an empty string succeeds
        // everywhere, so it would prove nothing.
        if (call.kind != DrawCall::kDrawString || Collapse(call.text).empty())
            continue;
        EXPECT_NE(text.find(Collapse(call.text)), std::string::npos) << call.text << "\n" << text;
    }
    // Some of these span what the page draws apart: the title and its mark are two draw calls. The
    // two blanks drawn before "Bank:" have collapsed to one.
    const char* const kTexts[] = {
        "FAKTURA VAT (ORYGINAŁ)",
        "Słownie: ",
        "Żółta Łódź S.A.",
        "Data sprzedaży: 2024-01-24",
        "Termin płatności: 2024-02-08, Bank: Bank Polski",
        "Słownie: dwa*zero*czte*pię , 00/100",
        "Imię, nazwisko i podpis osoby upoważnionej",
        "Podpis i pieczęć wystawcy faktury",
    };
    for (const char* expected : kTexts)
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(PrintJobTest, PrintedPageEndsAt780)
{
    std::vector<LineRow> lines;
    for (int i = 1; i <= 30; i++)
        lines.push_back(LineRow{"Pozycja " + std::to_string(i), "1", "szt.", "10.00", "8"});
    // Replaces the id from SetUp, so the views made from here on print the long invoice.
    fId = AddInvoice(InvoiceRow(), lines);
    fService.CapturePdfIn(fFolder);
    NewView()->Print();
    ASSERT_EQ(fService.Jobs().size(), 1u);
    const std::string pdf = fService.Jobs()[0].pdf;
    // What lies below 780 is cut off and not carried over to a second page.
    EXPECT_EQ(PdfPages(pdf), 1);

    // The total due (745) is on the page; the signatures (855 and below) are not.
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Pozycja 30"), std::string::npos) << text;
    EXPECT_NE(text.find("Słownie: *trzy*dwa*czte , 00/100"), std::string::npos) << text;
    EXPECT_EQ(text.find("Podpis i pieczęć"), std::string::npos) << text;
    EXPECT_EQ(text.find("do odebrania dokumentu"), std::string::npos) << text;
}

// Kept beside the build as artefacts: the fixture invoice as it prints on A4, and
// one of 30 lines cut at the page's bottom edge.
TEST_F(PrintJobTest, WritesTheFixtureInvoicesAsArtefacts)
{
    const std::string folder = std::string(KOLVEX_BINARY_DIR) + "/printing-artefacts";
    std::filesystem::create_directories(folder);
    // The captured files vanish with the fixture's folder, so the test copies them out at the end.
    fService.CapturePdfIn(fFolder);
    NewView()->Print();
    std::vector<LineRow> lines;
    for (int i = 1; i <= 30; i++)
        lines.push_back(LineRow{"Pozycja " + std::to_string(i), "1", "szt.", "10.00", "8"});
    fId = AddInvoice(InvoiceRow(), lines);
    NewView()->Print();
    ASSERT_EQ(fService.Jobs().size(), 2u);
    // In the order of printing: job 0 is the two-line invoice, job 1 the one with 30 lines.
    const char* const kNames[] = {"/faktura.pdf", "/faktura-30-pozycji.pdf"};
    for (size_t i = 0; i < 2; i++) {
        ASSERT_FALSE(fService.Jobs()[i].pdf.empty());
        // Overwriting lets the test run again in the same build folder, where the earlier copies
        // still lie.
        std::filesystem::copy_file(fService.Jobs()[i].pdf, folder + kNames[i],
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace
