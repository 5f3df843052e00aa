// Correction invoices on paper, in both layouts, read back through pdftotext -bbox: the
// table of corrections the export is checked against, each printed before it is sent (from
// the data file) and again once KSeF accepted it (from the file sent, with its code). Every
// printed sum is the FA(3)'s: the difference per rate its P_13_x and P_14_x, the total its
// P_15, "Do zapłaty" or "Do zwrotu" that amount; the state before is the corrected
// invoice's FA(3), and after less before is the difference.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "FullPagePrinter.h"
#include "InvoiceFixture.h"
#include "PageChecks.h"
#include "PdfWords.h"
#include "PrintedAmounts.h"
#include "printing/InvoiceLoader.h"
#include "printing/PrintedInvoice.h"
#include "tests/support/CorrectionCases.h"

namespace {

using CorrectionCases::Case;

const char kZwBasis[] = "art. 43 ust. 1 pkt 37 ustawy o VAT";
const char kCorrectionKsefNumber[] = "7790000008-20270102-0A1B2C3D4E60-11";

bool IsAmount(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789 ,.-") == std::string::npos;
}

// The words on the line of the first word equal to first, from it on: a text even where
// the classic page's fixed font sets its blanks wide ("Przed korektą:").
std::string TextFrom(const PdfPage& page, const std::string& first)
{
    const PdfWord* word = FindWord(page, first);
    if (word == nullptr)
        return "";
    for (const PdfRow& row : RowsOf(page))
        if (std::fabs(row.yMax - word->yMax) < 0.5)
            return TextIn(row, word->xMin, page.width);
    return "";
}

// The sums of one group as a page prints them (before, after, or the difference).
struct Group {
    Fa3Sums sums;
    bool seen = false;
};
using Groups = std::map<std::string, Group>;

void AddRow(Group* group, const std::string& pair, const std::string& net, const std::string& vat,
            const std::string& gross)
{
    EXPECT_EQ(PrintedGrosze(net) + PrintedGrosze(vat), PrintedGrosze(gross)) << net << " + " << vat;
    group->sums.net[pair] += PrintedGrosze(net);
    group->sums.vat[pair] += PrintedGrosze(vat);
}

// The full layout's sums: each group's "Razem" row (named at the left) and its "w tym"
// rows, in the lines' columns.
Groups FullGroups(const PdfPage& page)
{
    Groups groups;
    std::string current;
    for (const PdfRow& row : RowsOf(page)) {
        const std::string label = TextIn(row, kEdges[4], kEdges[5]), net = TextIn(row, kEdges[5], kEdges[6]),
                          rate = TextIn(row, kEdges[6], kEdges[7]), vat = TextIn(row, kEdges[7], kEdges[8]),
                          gross = TextIn(row, kEdges[8], kEdges[9]);
        if (label == "Razem") {
            current = TextIn(row, kEdges[1], kEdges[2]);
            Group& group = groups[current];
            EXPECT_FALSE(group.seen) << current << " twice";
            group.seen = true;
            group.sums.total = PrintedGrosze(gross);
            EXPECT_EQ(PrintedGrosze(net) + PrintedGrosze(vat), PrintedGrosze(gross)) << current;
        } else if (!current.empty() && !rate.empty() && IsAmount(net) && IsAmount(vat) && IsAmount(gross)) {
            AddRow(&groups[current], FieldPair(rate), net, vat, gross);
        } else {
            current.clear(); // the group ended
        }
    }
    return groups;
}

// The classic page's sums: rows labelled at 300, net at 400, the rate at 465, VAT at 490
// and gross at 550. It writes every 0 % as "0%": such a row is of the file's 0 % field.
Groups ClassicGroups(const PdfPage& page, const Fa3Sums& file)
{
    Groups groups;
    for (const PdfRow& row : RowsOf(page)) {
        const std::string label = TextIn(row, 299, 399);
        if (label != "Przed korektą" && label != "Po korekcie" && label != "Różnica" && label != "Razem")
            continue;
        const std::string net = TextIn(row, 399, 464), rate = TextIn(row, 464, 489), vat = TextIn(row, 489, 549),
                          gross = TextIn(row, 549, 616);
        Group& group = groups[label];
        group.seen = true;
        if (label == "Razem") {
            group.sums.total = PrintedGrosze(gross);
            continue;
        }
        std::string pair = FieldPair(rate);
        for (const char* zero : {"6_2", "6_3"})
            if (pair == "6_1" && file.net.count(zero) != 0)
                pair = zero;
        AddRow(&group, pair, net, vat, gross);
        group.sums.total += PrintedGrosze(gross);
    }
    return groups;
}

// After less before is the difference, rate by rate.
void ExpectAfterLessBefore(const Fa3Sums& before, const Fa3Sums& after, const Fa3Sums& difference)
{
    for (const auto& [pair, net] : difference.net) {
        const auto at = [](const std::map<std::string, int64_t>& sums, const std::string& key) {
            const auto found = sums.find(key);
            return found == sums.end() ? int64_t(0) : found->second;
        };
        EXPECT_EQ(at(after.net, pair) - at(before.net, pair), net) << "P_13_" << pair;
        EXPECT_EQ(at(after.vat, pair) - at(before.vat, pair), difference.vat.at(pair)) << "P_14_" << pair;
    }
}

// The numbers in the Lp column below the heads: the lines printed.
int CountLines(const PdfPage& page, double right)
{
    const PdfWord* heads = FindWord(page, "Lp");
    int lines = 0;
    for (const PdfWord& word : page.words)
        lines += heads != nullptr && word.yMin > heads->yMax && word.xMax <= right && word.xMin >= 20 &&
                 word.text.find_first_not_of("0123456789") == std::string::npos;
    return lines;
}

class CorrectionPageTest : public InvoiceFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        fPrinter = std::make_unique<FullPagePrinter>(fFolder);
        SetKsef("test", kZwBasis);
    }

    // What both layouts print alike: the title, what is corrected, the buyer before, the
    // amount due and the lines.
    // below: where words must stand clear of each other (the classic page's header of old
    // has its title's box over the number's).
    void ExpectCommon(const PdfPage& page, const Case& c, const Fa3Sums& file, double lpRight, double below)
    {
        EXPECT_EQ(TextFrom(page, "FAKTURA").rfind("FAKTURA KORYGUJĄCA", 0), 0u) << TextFrom(page, "FAKTURA");
        EXPECT_NE(FindWord(page, "(ORYGINAŁ)"), nullptr);
        const std::string ksef = c.ksefNumber ? c.ksefNumber : "poza KSeF";
        for (const std::string& fact : {std::string("Faktura korygowana: 0007/2026 z dnia 2026-12-01"),
                                        "Numer KSeF faktury korygowanej: " + ksef,
                                        std::string("Przyczyna korekty: Zwrot towaru"),
                                        std::string("Skutek korekty: w dacie wystawienia korekty")})
            EXPECT_NE(FindText(page, fact), nullptr) << fact;
        const bool moved = std::string(c.invoice.buyer.street) != c.corrections.back().buyer.street;
        EXPECT_EQ(FindText(page, "Nabywca przed korektą:") != nullptr, moved);
        if (moved) {
            EXPECT_NE(FindText(page, "ul. Długa 5"), nullptr) << "the buyer's street before";
        }
        const std::string due = TextFrom(page, "Do");
        const std::string label = file.total < 0 ? "Do zwrotu: " : "Do zapłaty: ";
        ASSERT_EQ(due.rfind(label, 0), 0u) << due;
        EXPECT_EQ(PrintedGrosze(due.substr(label.size(), due.size() - label.size() - 3)),
                  file.total < 0 ? -file.total : file.total)
            << due;
        EXPECT_NE(FindWord(page, "Słownie:"), nullptr);
        EXPECT_EQ(CountLines(page, lpRight), c.linesBefore + c.linesAfter);
        for (const PdfWord& a : page.words) {
            EXPECT_TRUE(a.xMin >= 0 && a.xMax <= 616 && a.yMax <= page.height) << a.text;
            for (const PdfWord& b : page.words)
                EXPECT_TRUE(&a == &b || a.yMin < below || !Overlap(a, b)) << "\"" << a.text << "\" over \"" << b.text << "\"";
        }
    }

    void ExpectPages(int64 id, const Case& c, const std::string& xml, const std::string& invoiceXml)
    {
        const Fa3Sums file = FileSums(xml);
        {
            SCOPED_TRACE("full");
            const std::vector<PdfPage> pages = fPrinter->PrintStored(id);
            ASSERT_EQ(pages.size(), 1u);
            ExpectWellPlaced(pages[0]);
            ExpectCommon(pages[0], c, file, kEdges[1], 0);
            EXPECT_NE(FindText(pages[0], "Przed korektą"), nullptr);
            EXPECT_NE(FindText(pages[0], "Po korekcie"), nullptr);
            const Groups groups = FullGroups(pages[0]);
            ASSERT_EQ(groups.size(), 3u);
            const Fa3Sums& difference = groups.at("Różnica").sums;
            EXPECT_EQ(difference.net, file.net);
            EXPECT_EQ(difference.vat, file.vat);
            EXPECT_EQ(difference.total, file.total);
            if (c.corrections.size() == 1) {
                const Fa3Sums invoice = FileSums(invoiceXml);
                EXPECT_EQ(groups.at("Przed korektą").sums.net, invoice.net);
                EXPECT_EQ(groups.at("Przed korektą").sums.total, invoice.total);
            }
            ExpectAfterLessBefore(groups.at("Przed korektą").sums, groups.at("Po korekcie").sums, difference);
            EXPECT_EQ(groups.at("Po korekcie").sums.total - groups.at("Przed korektą").sums.total, file.total);
        }
        {
            SCOPED_TRACE("classic");
            const std::vector<PdfPage> pages = fPrinter->PrintStored(id, InvoiceLayout::kClassic);
            ASSERT_EQ(pages.size(), 1u);
            ExpectCommon(pages[0], c, file, 45, 50);
            EXPECT_EQ(TextFrom(pages[0], "Przed"), "Przed korektą:");
            EXPECT_EQ(TextFrom(pages[0], "Po"), "Po korekcie:");
            const Groups groups = ClassicGroups(pages[0], file);
            const Fa3Sums& difference = groups.at("Różnica").sums;
            EXPECT_EQ(difference.net, file.net);
            EXPECT_EQ(difference.vat, file.vat);
            // One rate's difference is the total; several add up to a "Razem".
            EXPECT_EQ(groups.count("Razem") != 0, file.net.size() != 1);
            EXPECT_EQ(groups.count("Razem") ? groups.at("Razem").sums.total : difference.total, file.total);
            ExpectAfterLessBefore(groups.at("Przed korektą").sums, groups.at("Po korekcie").sums, difference);
        }
    }

    std::unique_ptr<FullPagePrinter> fPrinter;
};

TEST_P(CorrectionPageTest, PrintsTheFa3sFiguresBeforeAndAfterItIsSent)
{
    const Case& c = GetParam();
    ASSERT_TRUE(fDb->exec(CorrectionCases::Sql(c))) << fDb->LastError();
    const int64 id = CorrectionCases::LastId(c);
    if (c.refusal) {
        // What the FA(3) refuses is not printed either: the print choice says why.
        PrintedInvoice printed;
        std::string reason;
        EXPECT_FALSE(InvoiceLoader(*fDb).Load(id, &printed, &reason));
        EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
        return;
    }
    const std::string xml = ExportFa3(id, kZwBasis), invoiceXml = ExportFa3(1, kZwBasis);
    {
        SCOPED_TRACE("from the data file");
        ExpectPages(id, c, xml, invoiceXml);
    }
    RecordSent(id, "test", "accepted", xml, kCorrectionKsefNumber, "7790000008", "2027-01-02");
    SCOPED_TRACE("as sent");
    ExpectPages(id, c, xml, invoiceXml);
    for (InvoiceLayout layout : {InvoiceLayout::kFull, InvoiceLayout::kClassic}) {
        const std::vector<PdfPage> pages = fPrinter->PrintStored(id, layout);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NE(FindWord(pages[0], kCorrectionKsefNumber), nullptr) << "its KSeF number under KOD I";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CorrectionPageTest, ::testing::ValuesIn(CorrectionCases::All()),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

} // namespace
