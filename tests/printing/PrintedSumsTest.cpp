// A property of both layouts: for generated invoices, net- and gross-priced, the sums the
// page prints are the FA(3)'s P_13_x, P_14_x and P_15, and every printed line's net and
// VAT make its gross.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <random>

#include "InvoiceFixture.h"
#include "PrintedAmounts.h"
#include "ksef/Decimal.h"
#include "ksef/Fa3Export.h"
#include "ksef/Fa3Writer.h"
#include "platform/print/BPrintJob.h"
#include "printing/FullInvoiceLayout.h"
#include "printing/PrintReviewView.h"
#include "store/KsefRegister.h"

namespace {

using Sums = Fa3Sums;

// True for exactly one non-empty text made of number characters. That sorts out headings, rates
// such as "23%" and columns holding several texts, before anything is parsed.
bool IsAmount(const std::vector<std::string>& texts)
{
    return texts.size() == 1 && !texts[0].empty() && texts[0].find_first_not_of("0123456789 ,.-") == std::string::npos;
}

// The texts drawn on one baseline, by their left end.
std::map<float, std::map<float, std::string>> Rows(const DrawRecorder& page)
{
    // Both keys are exact positions, so texts share a row only if drawn at the very same y. A
    // later text at the same point replaces an earlier one; empty texts are skipped so that they
    // cannot hide an amount.
    std::map<float, std::map<float, std::string>> rows;
    for (const DrawCall& call : page.CallsOf(DrawCall::kDrawString))
        if (!call.text.empty())
            rows[call.a.y][call.a.x] = call.text;
    return rows;
}

// The texts of a row between two x.
std::vector<std::string> Between(const std::map<float, std::string>& row, float left, float right)
{
    // The range is half open: a text starting exactly at 426 belongs to the rate column and not to
    // the values before it.
    std::vector<std::string> texts;
    for (const auto& [x, text] : row)
        if (x >= left && x < right)
            texts.push_back(text);
    return texts;
}

// The full layout's sums rows and lines, read as printed. Columns: the lines' numbers at
// 20-50, values from 358, the rate at 426-468, VAT at 468-530, the last value at 530.
void ExpectFullPage(const DrawRecorder& page, bool grossPrices, const Sums& file)
{
    // The map gives the rows from top to bottom, and "Razem" splits them: above it stand the
    // invoice lines, below it the sums by rate.
    Sums printed;
    bool sums = false;
    for (const auto& [y, row] : Rows(page)) {
        const std::vector<std::string> label = Between(row, 294, 358), first = Between(row, 358, 426),
                                       rate = Between(row, 426, 468), vat = Between(row, 468, 530),
                                       last = Between(row, 530, 600);
        if (!IsAmount(first) || !IsAmount(vat) || !IsAmount(last))
            continue;
        // A gross-priced page swaps the outer columns: the gross stands first and the net last.
        const int64_t net = PrintedGrosze(grossPrices ? last[0] : first[0]), gross = PrintedGrosze(grossPrices ? first[0] : last[0]);
        EXPECT_EQ(net + PrintedGrosze(vat[0]), gross) << "at " << y;
        if (!label.empty() && label[0] == "Razem") {
            sums = true;
            EXPECT_EQ(gross, file.total) << "Razem";
            continue;
        }
        // The lines above "Razem" show a rate too. Adding them would count each amount twice, once
        // as a line and once in its rate's sum.
        if (!sums || rate.size() != 1)
            continue;
        // Added up, not assigned, because several printed rates share a pair: 23% and 22% both go
        // to "1", 4% and 3% to "4".
        printed.net[FieldPair(rate[0])] += net;
        printed.vat[FieldPair(rate[0])] += PrintedGrosze(vat[0]);
    }
    EXPECT_TRUE(sums) << "no Razem";
    for (const auto& [pair, net] : file.net) {
        EXPECT_EQ(printed.net[pair], net) << "P_13_" << pair;
        EXPECT_EQ(printed.vat[pair], file.vat.at(pair)) << "P_14_" << pair;
    }
    // Catches a rate that is printed but absent from the file, including one FieldPair does not
    // know and returns with "?".
    EXPECT_EQ(printed.net.size(), file.net.size());
}

// The classic page: rows of net, VAT and gross at 400, 490 and 550, "Razem" below them.
void ExpectClassicPage(const DrawRecorder& page, const Sums& file)
{
    // The file has no total net or VAT field in Fa3Sums, so the expected "Razem" values are added
    // up from its pairs.
    int64_t nets = 0, vats = 0;
    for (const auto& [pair, net] : file.net) {
        nets += net;
        vats += file.vat.at(pair);
    }
    bool razem = false;
    for (const auto& [y, row] : Rows(page)) {
        // These are exact left ends, not ranges. A row lacking one of the three columns, or with a
        // heading at 400, is passed over.
        if (row.count(400) == 0 || row.count(490) == 0 || row.count(550) == 0 || !IsAmount({row.at(400)}))
            continue;
        const int64_t net = PrintedGrosze(row.at(400)), vat = PrintedGrosze(row.at(490)), gross = PrintedGrosze(row.at(550));
        if (row.count(300) != 0 && row.at(300) == "Razem") {
            razem = true;
            EXPECT_EQ(net, nets);
            EXPECT_EQ(vat, vats);
            EXPECT_EQ(gross, file.total);
        } else {
            EXPECT_EQ(net + vat, gross) << "at " << y;
        }
    }
    EXPECT_TRUE(razem);
    const std::string due = "Do zapłaty: ", currency = " zł";
    std::string line;
    for (const DrawCall& call : page.Calls())
        if (call.kind == DrawCall::kDrawString && call.text.rfind(due, 0) == 0)
            line = call.text;
    // Must be fatal: substr on an empty line would throw, as its start would lie past the end.
    ASSERT_FALSE(line.empty());
    // Cuts the caption off the front and the currency off the back. Sizes are in bytes on both
    // sides, so the multi-byte Polish letters do no harm.
    EXPECT_EQ(PrintedGrosze(line.substr(due.size(), line.size() - due.size() - currency.size())), file.total);
}

// The test draws an index modulo 9 here and modulo 4 from kBuyers; a longer or shorter list needs
// those numbers changed as well.
const char* const kRates[] = {"23", "22", "8", "7", "5", "4", "3", "0", "zw"};
const char* const kBuyers[] = {"5213012343", "DE123456789", "CHE-123.456.789", ""};

class PrintedSumsTest : public InvoiceFixture {};

TEST_F(PrintedSumsTest, BothLayoutsPrintTheFa3Sums)
{
    KsefSettings settings;
    // The basis for exemption is stored in the data file and also given to the export options
    // below, so page and file work from the same text.
    settings.zwBasis = "art. 43 ust. 1 pkt 37 ustawy o VAT";
    std::string error;
    ASSERT_TRUE(KsefRegister(*fDb).WriteSettings(settings, &error)) << error;
    SellerRow seller;
    seller.nip = "779-000-00-08";
    seller.konto = "44 1020 3040 5060 7080 9010 1112";
    SetSeller(seller);
    Fa3Builder::Options options = Fa3Builder::Options::At(std::time(nullptr));
    options.zwBasis = settings.zwBasis;
    // A fixed seed: mt19937 yields the same sequence on each run, so an invoice number in a
    // failure message can be reproduced. Adding or moving a draw changes the invoices that follow.
    std::mt19937 random(20270102);
    for (int invoice = 0; invoice < 500; invoice++) {
        SCOPED_TRACE("invoice " + std::to_string(invoice));
        const bool grossPrices = invoice % 2 == 1;
        std::vector<LineRow> lines;
        // The count is drawn once, in the loop's initialiser, giving 1 to 12 lines.
        for (size_t i = 0, count = random() % 12 + 1; i < count; i++) {
            const int64_t quantity = int64_t(random() % 20) + 1, price = int64_t(random() % 500000) + 1;
            // The line value is quantity times price in grosze, at most 20 * 500000, so it is
            // exact. Net-priced invoices store it as net; the gross-priced ones read the same
            // field as gross.
            lines.push_back({"Pozycja", std::to_string(quantity), "szt.", Decimal::FromGrosze(quantity * price),
                             kRates[random() % 9], Decimal::FromGrosze(price)});
        }
        InvoiceRow row;
        row.nip = kBuyers[random() % 4];
        row.wystawienia = "2026-12-30";
        const int64 id = AddInvoice(row, lines);
        std::string xml, reason;
        ASSERT_TRUE(Fa3Export(*fDb, options).Build(id, &xml, &reason)) << reason;
        if (!grossPrices) {
            ExpectFullPage(kt::Record(std::make_unique<PrintReviewView>(BRect(0, 0, 616, 580), id, true,
                                                                        InvoiceLayout::kFull).get()),
                           false, FileSums(xml));
            // Without a layout argument the view draws the classic page.
            PrintReviewView classic(BRect(0, 0, 616, 580), id, true);
            ExpectClassicPage(kt::Record(&classic), FileSums(xml));
            continue;
        }
        // A gross-priced invoice, which the data file cannot hold yet: each rate's VAT
        // from its gross sum, the net what is left; the file written from the document.
        PrintedInvoice printed;
        // A reference into the printed invoice, so what is filled in here is both laid out on the
        // page and written to the file.
        Fa3Document& document = printed.document;
        document.number = "1/2027";
        document.grossPrices = true;
        std::map<std::string, int64_t> grossByRate;
        for (size_t i = 0; i < lines.size(); i++) {
            Fa3Line line;
            line.number = int(i + 1);
            line.quantity = lines[i].ilosc;
            line.unitGross = lines[i].cena;
            line.rate = lines[i].vat == "0" ? "0 KR" : lines[i].vat;
            Decimal::ToGrosze(lines[i].netto, &line.gross);
            // Both "zw" and "0 KR" give 0 here, and the formula below then yields no VAT.
            const int percent = std::atoi(line.rate.c_str());
            // VAT contained in a gross amount, rounded half up in whole numbers. For 100 grosze at
            // 23%: (100 * 23 * 2 + 123) / 246 = 19, leaving 81 net.
            line.vat = (line.gross * percent * 2 + (100 + percent)) / (2 * (100 + percent));
            line.net = line.gross - line.vat;
            grossByRate[line.rate] += line.gross;
            document.lines.push_back(line);
        }
        for (const auto& [rate, gross] : grossByRate) {
            const int percent = std::atoi(rate.c_str());
            // Taken from the rate's whole gross, not from the lines' VAT, and the two can differ:
            // three lines of 100 grosze at 23% carry 19 each, 57 together, while their sum of 300
            // gives 56.
            const int64_t vat = (gross * percent * 2 + (100 + percent)) / (2 * (100 + percent));
            // Rebuilds the printed form of the rate for the lookup: "0 KR" becomes "0%", "zw"
            // stays, and "23" becomes "23%".
            const std::string pair = FieldPair(rate == "0 KR" ? "0%" : rate + (rate == "zw" ? "" : "%"));
            document.sums.push_back({rate, "P_13_" + pair, pair[0] <= '4' && pair.size() == 1 ? "P_14_" + pair : "", gross - vat,
                                     vat, gross});
            document.total += gross;
        }
        const std::string written = Fa3Writer::Write(document, "");
        FullInvoiceLayout layout(printed, BPrintJob::PageAreaFor(nullptr, 616).Height() + 1);
        // A bare view that lets the recorder draw the layout without a stored invoice. It keeps a
        // reference, so the layout has to be declared before it and outlive it.
        struct LayoutView : BView {
            explicit LayoutView(const FullInvoiceLayout& l) : BView(BRect(0, 0, 616, 780), "", 0, B_WILL_DRAW), fLayout(l) {}
            void Draw(BRect update) override { fLayout.Draw(this, update); }
            const FullInvoiceLayout& fLayout;
        } view(layout);
        ExpectFullPage(kt::Record(&view), true, FileSums(written));
    }
}

} // namespace
