// An invoice whose FA(3) KSeF holds prints as it was sent: after the company data (and, where
// the file lets it, the invoice) changed, both layouts still print the seller, account,
// buyer and lines of the file sent, read back from the PDF; an invoice KSeF does not hold
// prints as it stands. And nothing the page shows is lost by reading the file sent.
#include <gtest/gtest.h>

#include "FullPagePrinter.h"
#include "InvoiceFixture.h"
#include "printing/PrintReviewView.h"

namespace {

const char kZwBasis[] = "art. 43 ust. 1 pkt 37 ustawy o VAT";
const char kKsefNumber[] = "7790000008-20240125-0A1B2C3D4E60-11";

SellerRow OldSeller()
{
    SellerRow seller;
    seller.firma = "Stolarnia Dąb sp. z o.o.";
    seller.ulica = "ul. Leśna 3";
    seller.nip = "779-000-00-08";
    seller.bank = "Bank Spółdzielczy";
    seller.konto = "44 1020 3040 5060 7080 9010 1112";
    return seller;
}

SellerRow NewSeller()
{
    SellerRow seller = OldSeller();
    seller.firma = "Pracownia Jesion S.A.";
    seller.ulica = "ul. Bukowa 12";
    seller.bank = "Bank Miejski";
    seller.konto = "11 2222 3333 4444 5555 6666 7777";
    return seller;
}

class SentInvoicePageTest : public InvoiceFixture {
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        fPrinter = std::make_unique<FullPagePrinter>(fFolder);
        SetKsef("test", kZwBasis);
        SetSeller(OldSeller());
    }

    // What a layout prints of id, as pdftotext reads it.
    std::string Printed(int64 id, InvoiceLayout layout)
    {
        const std::vector<PdfPage> pages = fPrinter->PrintStored(id, layout);
        std::string text;
        for (const PdfPage& page : pages)
            for (const PdfWord& word : page.words)
                text += word.text + " ";
        return text;
    }

    std::unique_ptr<FullPagePrinter> fPrinter;
};

TEST_F(SentInvoicePageTest, AnInvoiceKsefHoldsPrintsAsSentAfterTheCompanyDataChanged)
{
    struct Case {
        const char* name;
        const char* environment; // where invoices go now, and where the record is
        const char* status;      // the record's; null: none
        bool asSent;
    };
    const Case cases[] = {
        {"accepted in production", "prod", "accepted", true},
        {"sent to production, the answer still out", "prod", "sent", true},
        {"accepted in the test environment", "test", "accepted", true},
        {"refused", "test", "rejected", false},
        {"sent nowhere", "test", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSeller(OldSeller());
        SetKsef(c.environment, kZwBasis);
        InvoiceRow row;
        row.nazwa = "Meble Kowalski sp. z o.o.";
        row.nip = "5213012343";
        const int64 id = AddInvoice(row, {{"Stół dębowy", "2", "szt.", "1500.00", "23", "750.00"}});
        if (c.status)
            RecordSent(id, c.environment, c.status, ExportFa3(id, kZwBasis), kKsefNumber, "7790000008", "2024-01-25");
        SetSeller(NewSeller());
        // Outside production the invoice itself may change after it was sent.
        if (std::string(c.environment) != "prod") {
            Exec("UPDATE documents SET nabywca_nazwa='Meble Nowak' WHERE id=?", {std::to_string(id)});
            Exec("UPDATE documents_zamowienie SET nazwa='Krzesło' WHERE id_document=?", {std::to_string(id)});
        }
        const bool changed = std::string(c.environment) != "prod";
        for (InvoiceLayout layout : {InvoiceLayout::kFull, InvoiceLayout::kClassic}) {
            SCOPED_TRACE(layout == InvoiceLayout::kFull ? "full" : "classic");
            const std::string text = Printed(id, layout);
            const SellerRow shown = c.asSent ? OldSeller() : NewSeller();
            const SellerRow hidden = c.asSent ? NewSeller() : OldSeller();
            for (const std::string& part : {shown.firma, shown.ulica, shown.bank, shown.konto})
                EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
            for (const std::string& part : {hidden.firma, hidden.ulica, hidden.bank, hidden.konto})
                EXPECT_EQ(text.find(part), std::string::npos) << part;
            const bool sentNames = c.asSent || !changed;
            EXPECT_EQ(text.find("Meble Kowalski") != std::string::npos, sentNames) << text;
            EXPECT_EQ(text.find("Stół dębowy") != std::string::npos, sentNames) << text;
            const bool accepted = c.status && std::string(c.status) == "accepted";
            EXPECT_EQ(text.find(kKsefNumber) != std::string::npos, accepted);
        }
    }
}

// For invoices of every kind the program issues, the page printed from the file sent is
// the page printed from the data file: the same texts at the same places, besides the code
// KSeF's acceptance adds.
TEST_F(SentInvoicePageTest, TheFileSentPrintsWhatTheDataFilePrints)
{
    struct Case {
        const char* name;
        const char* nip;
        const char* forma;
        std::vector<LineRow> lines;
    };
    const Case cases[] = {
        {"a transfer at three rates", "5213012343", "1",
         {{"Usługa", "10", "godz.", "1500.00", "23", "150.00"},
          {"Książka", "3", "szt.", "119.70", "5", "39.90"},
          {"Obiad", "2.5", "kg", "20.25", "8", "8.10"}}},
        {"cash, exempt", "5213012343", "0", {{"Szkolenie", "1", "usł.", "200.00", "zw", "200.00"}}},
        {"an intra-community supply", "DE123456789", "1", {{"Tokarka", "1", "szt.", "12000.00", "0", "12000.00"}}},
        {"an export", "CHE-123.456.789 MWST", "1", {{"Tokarka", "1", "szt.", "12000.00", "0", "12000.00"}}},
    };
    // A NIP stored with dashes would print as the file writes it, in digits.
    SellerRow seller = OldSeller();
    seller.nip = "7790000008";
    SetSeller(seller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceRow row;
        row.nip = c.nip;
        row.forma = c.forma;
        row.adres = "Hauptstraße 1";
        for (InvoiceLayout layout : {InvoiceLayout::kFull, InvoiceLayout::kClassic}) {
            SCOPED_TRACE(layout == InvoiceLayout::kFull ? "full" : "classic");
            const int64 id = AddInvoice(row, c.lines);
            PrintReviewView before(BRect(0, 0, 616, 580), id, true, layout);
            const std::vector<DrawCall> drawn = kt::Record(&before).CallsOf(DrawCall::kDrawString);
            // Sent to production, the answer still out: printed from the file, with no code yet.
            RecordSent(id, "prod", "sent", ExportFa3(id, kZwBasis), kKsefNumber, "7790000008", "2024-01-25");
            PrintReviewView sent(BRect(0, 0, 616, 580), id, true, layout);
            const std::vector<DrawCall> printed = kt::Record(&sent).CallsOf(DrawCall::kDrawString);
            ASSERT_EQ(printed.size(), drawn.size());
            for (size_t i = 0; i < drawn.size(); i++) {
                EXPECT_EQ(printed[i].text, drawn[i].text);
                EXPECT_EQ(printed[i].a, drawn[i].a) << drawn[i].text;
            }
        }
    }
}

} // namespace
