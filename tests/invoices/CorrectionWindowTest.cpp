// The correction window ("Faktura korygująca") driven through its real fields, menus and
// buttons over a data file: what it starts from, what it refuses, what it stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "invoices/CDocumentView.h"
#include "invoices/CorrectionWindow.h"
#include "invoices/DocumentSums.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Both column bounds are inclusive, so 2 to 5 gives four texts a row. Rows keep the order of the
// list, which lets a test compare the whole result with one literal table.
Rows Texts(const ColumnListView* list, int32 first, int32 last)
{
    Rows rows;
    for (const CLVListItem* row : list->Items()) {
        std::vector<std::string>& texts = rows.emplace_back();
        for (int32 column = first; column <= last; column++)
            texts.push_back(row->ColumnText(column));
    }
    return rows;
}

// Invoice 5 of the editor's fixture: 3 × 2.50 = 7.50 at 22 % (VAT 1.65) and 10.00 zw.
class CorrectionWindowTest : public EditorFixture
{
protected:
    // The base builds the main window and its view first; the rows are seeded after that, so each
    // test opens its own windows over a file that already holds invoice 5.
    void SetUp() override
    {
        EditorFixture::SetUp();
        SeedCatalogue();
        SeedStoredInvoice();
    }

    // Keeping the window in fCorrection is what turns the inherited helpers to it, through
    // Target(). A second call overwrites the pointer, so close the earlier window first.
    CorrectionWindow* OpenNew(int64 chosen)
    {
        fCorrection = CorrectionWindow::ForNew(fHost->Frame(), fView, chosen);
        fCorrection->Show();
        kt::RunUntilIdle();
        return fCorrection;
    }

    // Takes the id of the correction document itself, where OpenNew takes the document to be
    // corrected.
    CorrectionWindow* OpenStored(int64 id)
    {
        fCorrection = CorrectionWindow::ForStored(fHost->Frame(), fView, id);
        fCorrection->Show();
        kt::RunUntilIdle();
        return fCorrection;
    }

    // The correction window while one is open, else the invoice editor.
    bool CorrectionOpen() const { return fCorrection && kt::IsLive(fCorrection); }
    // The inherited Field, Menu, Button and Total look their views up in this window, so Retype,
    // Press and Shown work on the correction without being told. Once it closes, they fall back to
    // the editor.
    BWindow* Target() const override
    {
        return CorrectionOpen() ? fCorrection : EditorFixture::Target();
    }
    // Has to switch together with Target(), or SelectLine would pick a row in one window while the
    // fields are typed into another.
    ColumnListView* TargetLines() const override
    {
        return CorrectionOpen() ? fCorrection->LineList() : EditorFixture::TargetLines();
    }

    // Opens line `index` after the correction, sets its quantity and changes it.
    void ChangeQuantity(int32 index, const char* quantity)
    {
        // Invoking the row, not just selecting it, is what makes the later press of "add" change
        // this line; the tests still find two lines afterwards.
        SelectLine(index, true);
        // Emptied first so that the new quantity replaces what the field holds instead of joining
        // it.
        kt::ClearText(Field("ilosc"));
        kt::Type(Field("ilosc"), quantity);
        Press("add");
    }

    // A new correction of `chosen` saved with a reason and the first line's quantity.
    void SaveCorrection(int64 chosen, const char* quantity)
    {
        OpenNew(chosen);
        // A save with an empty reason is refused, so the helper has to give one.
        // AStoredCorrectionOpensAsSavedAndSavesInPlace reads this same text back.
        Retype("przyczyna", "Zwrot towaru");
        ChangeQuantity(0, quantity);
        Press("save");
        // A window still live after the press means that the save was refused, and the last alert
        // tells why. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(kt::IsLive(fCorrection)) << (fAlerts.Count() ? fAlerts.Last().text : "");
    }

    // Reads fCorrection directly, not through Target(), so call it only while the correction
    // window is open.
    std::string Corrected() const
    {
        return kt::Find<BStringView>(fCorrection, "korygowana")->Text();
    }

    // The table name is pasted into the SQL as it stands, and the count comes back as text, to be
    // compared with "0" or "2".
    std::string Count(const char* table)
    {
        return fData.Value(std::string("SELECT count(*) FROM ") + table);
    }

    // Keeps its value after the window has closed, so ask kt::IsLive before using it, as
    // CorrectionOpen does.
    CorrectionWindow* fCorrection = nullptr;
};

// Follows one correction from opening to the stored rows. Taking the first line from 3 pieces to 2
// moves its net from 7.50 to 5.00 and its VAT from 1.65 to 1.10, so the gross falls from 9.15 to
// 6.10 and the document is worth -3.05.
TEST_F(CorrectionWindowTest, ANewCorrectionStartsFromTheInvoiceAndStoresItsDifference)
{
    OpenNew(5);
    EXPECT_EQ(Corrected(), "Faktura korygowana: 0007/2005 z dnia 2006-12-25 · poza KSeF");
    // Its own series, numbered from one; dated today; sold, paid and due as the invoice.
    EXPECT_EQ(Shown("numer") + "/" + Shown("seria"), "0001/KOR/2024");
    // The day comes from the fixture's SetTodayForTests, not from the clock, so a literal date can
    // be expected here.
    EXPECT_EQ(Shown("DataW"), "2024-01-25");
    EXPECT_EQ(Shown("DataS"), "2006-12-20");
    EXPECT_EQ(Marked("fzaplata"), "Gotówka");
    EXPECT_EQ(Marked("typkorekty"), "2 – w dacie wystawienia korekty");
    EXPECT_EQ(Shown("nabywca") + "|" + Shown("adres"), "Alfa|Polna 1");
    EXPECT_STREQ(fCorrection->Title(), "Faktura korygująca 0001 / KOR/2024");
    // Columns 2 to 5 are the name, quantity, net value and VAT rate. Both lists must start equal,
    // which is why the total below is still zero.
    const Rows invoice = {{"Śruba M6", "3", "7.50", "22%"}, {"Usługa montażu", "1", "10.00", "zw"}};
    EXPECT_EQ(Texts(fCorrection->BeforeList(), 2, 5), invoice);
    EXPECT_EQ(Texts(fCorrection->LineList(), 2, 5), invoice);
    EXPECT_EQ(Total(), "Do zapłaty: 0.00 zł");

    Retype("przyczyna", "Zwrot jednej sztuki");
    ChangeQuantity(0, "2");
    // 22 %: 7.50 / 1.65 before, 5.00 / 1.10 after; zw unchanged.
    EXPECT_EQ(
        Texts(fCorrection->Sums().Table(), 0, 9),
        (Rows{{"22%", "7.50", "1.65", "9.15", "5.00", "1.10", "6.10", "-2.50", "-0.55", "-3.05"},
              {"zw", "10.00", "0.00", "10.00", "10.00", "0.00", "10.00", "0.00", "0.00", "0.00"},
              {"Razem", "17.50", "1.65", "19.15", "15.00", "1.10", "16.10", "-2.50", "-0.55",
               "-3.05"}}));
    // The sign goes into the wording: a difference of -3.05 is shown as a refund of 3.05, while
    // zero keeps the "Do zapłaty" wording.
    EXPECT_EQ(Total(), "Do zwrotu: 3.05 zł");
    EXPECT_EQ(Texts(fCorrection->BeforeList(), 2, 5), invoice) << "what was stays";
    Press("save");
    ASSERT_FALSE(kt::IsLive(fCorrection)) << (fAlerts.Count() ? fAlerts.Last().text : "");

    // The window shows number and series in two fields; the column holds them joined with a slash.
    const std::string id = fData.Value("SELECT id FROM documents WHERE numer='0001/KOR/2024'");
    // suma_brutto holds the difference, 16.10 - 19.15 = -3.05, not the new value of the sale.
    EXPECT_EQ(
        fData.Query(
            "SELECT suma_brutto, data_wystawienia, data_sprzedazy, forma_platnosci, nabywca_nazwa, "
            "nabywca_adres FROM documents WHERE id=" +
            id),
        (Rows{{"-3.05", "2024-01-25", "2006-12-20", "0", "Alfa", "Polna 1"}}));
    // The document's ordinary lines hold the state after the correction, in full, including the
    // line that did not change.
    EXPECT_EQ(
        fData.Query(
            "SELECT nazwa, ilosc, suma_netto, vat FROM documents_zamowienie WHERE id_document='" +
            id + "' ORDER BY id"),
        (Rows{{"Śruba M6", "2", "5.00", "22"}, {"Usługa montażu", "1", "10.00", "zw"}}));
    // For a first correction both ids name the invoice; they part once a correction builds on
    // another. The effect is stored as the leading digit of the marked choice, here 2.
    EXPECT_EQ(fData.Query(
                  "SELECT corrected_id, based_on_id, reason, effect, buyer_nazwa, buyer_adres FROM "
                  "document_corrections WHERE document_id=" +
                  id),
              (Rows{{"5", "5", "Zwrot jednej sztuki", "2", "Alfa", "Polna 1"}}));
    // The lines as they were before are stored beside the correction, so the difference can be
    // worked out again from its own rows.
    EXPECT_EQ(fData.Query("SELECT nazwa, ilosc, suma_netto, vat, pkwiu, netto FROM "
                          "document_correction_lines WHERE "
                          "document_id=" +
                          id + " ORDER BY id"),
              (Rows{{"Śruba M6", "3", "7.50", "22", "25.93", "2.50"},
                    {"Usługa montażu", "1", "10.00", "zw", "45.21", "10.00"}}));
    EXPECT_EQ(ListedNumbers(), (std::vector<std::string>{"0007/2005", "0001/KOR/2024"}));
    EXPECT_STREQ(fView->fList->ItemAt(1)->ColumnText(4), "-3.05zł") << "a signed total";
}

// The button sets quantities to 0 but keeps the rows, so each line can still be matched with the
// one before it.
TEST_F(CorrectionWindowTest, ToZeroEveryLineAfterGoesToNothing)
{
    OpenNew(5);
    Retype("przyczyna", "Faktura wystawiona omyłkowo");
    Press("dozera");
    EXPECT_EQ(Texts(fCorrection->LineList(), 2, 6),
              (Rows{{"Śruba M6", "0", "0.00", "22%", "0.00"},
                    {"Usługa montażu", "0", "0.00", "zw", "0.00"}}));
    // The columns are the rate, then net, VAT and gross before, the same three after, and the
    // three differences. The last row adds up the rates: -9.15 and -10.00 make -19.15.
    EXPECT_EQ(
        Texts(fCorrection->Sums().Table(), 0, 9),
        (Rows{{"22%", "7.50", "1.65", "9.15", "0.00", "0.00", "0.00", "-7.50", "-1.65", "-9.15"},
              {"zw", "10.00", "0.00", "10.00", "0.00", "0.00", "0.00", "-10.00", "0.00", "-10.00"},
              {"Razem", "17.50", "1.65", "19.15", "0.00", "0.00", "0.00", "-17.50", "-1.65",
               "-19.15"}}));
    EXPECT_EQ(Total(), "Do zwrotu: 19.15 zł");
    Press("save");
    ASSERT_FALSE(kt::IsLive(fCorrection));
    EXPECT_EQ(fData.Value("SELECT suma_brutto FROM documents WHERE numer='0001/KOR/2024'"),
              "-19.15");
}

TEST_F(CorrectionWindowTest, TheInvoicesAnnex15MarksStayOnTheCorrectedLines)
{
    fData.Exec("INSERT INTO line_sale (line_id, split_payment) SELECT min(id), 1 FROM "
               "documents_zamowienie WHERE id_document='5'");
    SaveCorrection(5, "2");
    const std::string id = fData.Value("SELECT id FROM documents WHERE numer='0001/KOR/2024'");
    // The left join with ifnull reads a line that has no line_sale row as unmarked, so "0" covers
    // both a missing row and a stored zero.
    EXPECT_EQ(fData.Query("SELECT z.nazwa, ifnull(s.split_payment, 0) FROM documents_zamowienie z "
                          "LEFT JOIN line_sale s ON s.line_id = z.id WHERE z.id_document='" +
                          id + "' ORDER BY z.id"),
              (Rows{{"Śruba M6", "1"}, {"Usługa montażu", "0"}}));
}

TEST_F(CorrectionWindowTest, TheBuyersDataIsCorrectedButNotItsNip)
{
    // The seeded invoice has no NIP, so one is set before the window opens; otherwise there would
    // be no number to keep.
    fData.Exec("UPDATE documents SET nabywca_nip='5213012343', nabywca_kod='26-600', "
               "nabywca_miasto='Radom' "
               "WHERE id=5");
    OpenNew(5);
    Retype("przyczyna", "Błędny adres nabywcy");
    Retype("nip", "5260250995");
    Press("save");
    // The rest of the test goes on typing into this window, so it stops here if the save went
    // through.
    ASSERT_TRUE(kt::IsLive(fCorrection));
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("wystaw korektę do zera („Koryguj do zera”)"),
              std::string::npos)
        << fAlerts.Last().text;
    EXPECT_EQ(Count("document_corrections"), "0");

    // The same number written otherwise is the same buyer.
    Retype("nip", "521-301-23-43");
    // Only the address differs now and the lines are untouched: a change of buyer data alone is
    // enough for a save, and the total is then 0.00.
    Retype("adres", "ul. Polna 10");
    Press("save");
    ASSERT_FALSE(kt::IsLive(fCorrection)) << fAlerts.Last().text;
    // documents keeps the buyer as corrected, with the NIP just as typed, and document_corrections
    // keeps the buyer as it was.
    EXPECT_EQ(fData.Query("SELECT d.nabywca_adres, d.nabywca_nip, c.buyer_adres, c.buyer_nip FROM "
                          "documents d JOIN "
                          "document_corrections c ON c.document_id = d.id"),
              (Rows{{"ul. Polna 10", "521-301-23-43", "Polna 1", "5213012343"}}));
    EXPECT_EQ(fData.Value("SELECT suma_brutto FROM documents WHERE numer='0001/KOR/2024'"), "0.00");
}

// What a save refuses says why, and writes nothing.
TEST_F(CorrectionWindowTest, RefusalsSayWhyAndStoreNothing)
{
    // Takes a number in the correction series. The next free one is then 0004, the third case has
    // a number to collide with, and the table holds two documents before any save.
    fData.Exec("INSERT INTO documents (id, numer) VALUES (9, '0003/KOR/2024')");
    // A null number keeps the one the window offers; changeLine set to false leaves the lines as
    // on the invoice.
    struct Case {
        const char* what;
        const char* reason;
        const char* number;
        bool changeLine;
        const char* said;
    };
    // Each case breaks a single rule and meets the others, so the one alert expected can only come
    // from that rule.
    const Case cases[] = {
        {"no reason", "", nullptr, true, "Pole „Przyczyna korekty” nie może być puste."},
        {"nothing changed", "Zwrot", nullptr, false, "Korekta niczego nie zmienia"},
        {"a number taken", "Zwrot", "0003", true, "Juz istnieje faktura o takim numerze!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Alerts pile up over the loop, and the count of one below is meant for each case by
        // itself.
        fAlerts.Clear();
        OpenNew(5);
        EXPECT_EQ(Shown("numer"), "0004") << "the next free number of the series";
        Retype("przyczyna", c.reason);
        if (c.number)
            Retype("numer", c.number);
        if (c.changeLine)
            ChangeQuantity(1, "2");
        Press("save");
        EXPECT_TRUE(kt::IsLive(fCorrection));
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_NE(fAlerts.Last().text.find(c.said), std::string::npos) << fAlerts.Last().text;
        EXPECT_EQ(Count("document_corrections"), "0");
        EXPECT_EQ(Count("documents"), "2");
        // A refusal leaves the window open, and the next OpenNew would overwrite the only pointer
        // to it.
        kt::CloseWindow(fCorrection);
        kt::RunUntilIdle();
    }
}

TEST_F(CorrectionWindowTest, ASecondCorrectionBuildsOnTheFirstWhichThenStays)
{
    SaveCorrection(5, "2");
    const std::string first = fData.Value("SELECT id FROM documents WHERE numer='0001/KOR/2024'");
    // Chosen by the invoice or by its correction, a new one corrects the invoice anew.
    OpenNew(std::stoll(first));
    EXPECT_EQ(Shown("numer"), "0002");
    EXPECT_EQ(Corrected(), "Faktura korygowana: 0007/2005 z dnia 2006-12-25 · poza KSeF");
    // The starting state is what the first correction left, 2 × 2.50 = 5.00, not the 3 pieces of
    // the invoice.
    EXPECT_EQ(Texts(fCorrection->BeforeList(), 2, 4),
              (Rows{{"Śruba M6", "2", "5.00"}, {"Usługa montażu", "1", "10.00"}}));
    Retype("przyczyna", "Kolejny zwrot");
    ChangeQuantity(0, "1");
    // Going from 2 pieces to 1 gives back 2.50 and 0.55 of VAT. Measured from the invoice's 3
    // pieces it would be 6.10.
    EXPECT_EQ(Total(), "Do zwrotu: 3.05 zł");
    Press("save");
    ASSERT_FALSE(kt::IsLive(fCorrection));
    const std::string second = fData.Value("SELECT id FROM documents WHERE numer='0002/KOR/2024'");
    EXPECT_EQ(fData.Value("SELECT corrected_id || '/' || based_on_id FROM document_corrections "
                          "WHERE document_id=" +
                          second),
              "5/" + first);

    // The first now only shows itself, and says why; the invoice names both.
    OpenStored(std::stoll(first));
    EXPECT_TRUE(fCorrection->IsReadOnly());
    EXPECT_NE(fCorrection->Note().find("0002/KOR/2024"), std::string::npos) << fCorrection->Note();
    kt::CloseWindow(fCorrection);
    kt::RunUntilIdle();
    Open("5");
    EXPECT_TRUE(fEditor->IsReadOnly());
    EXPECT_EQ(fEditor->Corrections(), "Korekty: 0001/KOR/2024, 0002/KOR/2024");
    // Read-only stops edits to the invoice, not further corrections of it.
    EXPECT_TRUE(kt::Find<BButton>(fEditor, "correct")->IsEnabled());
    CloseEditor();

    // The file itself keeps what the corrections state; the last one may go.
    EXPECT_FALSE(fView->DelDocument("5"));
    // Deletion works only from the end of the chain: the second correction is based on the first,
    // so the first cannot go before it.
    EXPECT_FALSE(fView->DelDocument(first.c_str()));
    EXPECT_TRUE(fView->DelDocument(second.c_str()));
    EXPECT_EQ(Count("document_correction_lines"), "2") << "the second's lines went with it";
    // With nothing built on it any more, the first correction can be edited again.
    OpenStored(std::stoll(first));
    EXPECT_FALSE(fCorrection->IsReadOnly());
}

TEST_F(CorrectionWindowTest, AStoredCorrectionOpensAsSavedAndSavesInPlace)
{
    SaveCorrection(5, "2");
    const std::string id = fData.Value("SELECT id FROM documents WHERE numer='0001/KOR/2024'");
    OpenStored(std::stoll(id));
    EXPECT_FALSE(fCorrection->IsReadOnly());
    EXPECT_EQ(Shown("przyczyna"), "Zwrot towaru");
    EXPECT_EQ(Texts(fCorrection->LineList(), 2, 3),
              (Rows{{"Śruba M6", "2"}, {"Usługa montażu", "1"}}));
    EXPECT_EQ(Texts(fCorrection->BeforeList(), 2, 3),
              (Rows{{"Śruba M6", "3"}, {"Usługa montażu", "1"}}));
    Choose("typkorekty", "1 – w dacie ujęcia faktury pierwotnej");
    ChangeQuantity(0, "1");
    Press("save");
    ASSERT_FALSE(kt::IsLive(fCorrection));
    // One row with effect 1 shows that the save updated the record; a second row would raise the
    // count, and a kept old value would raise the maximum to 2.
    EXPECT_EQ(fData.Query("SELECT count(*), max(effect) FROM document_corrections"),
              (Rows{{"1", "1"}}));
    EXPECT_EQ(Count("document_correction_lines"), "2");
    // Still measured from the invoice, not from the earlier save: 9.15 for 3 pieces less 3.05 for
    // 1 piece is 6.10.
    EXPECT_EQ(fData.Value("SELECT suma_brutto FROM documents WHERE id=" + id), "-6.10");
}

TEST_F(CorrectionWindowTest, TheNextInvoiceFollowsTheLastInvoice)
{
    // The correction is now the newest document, but its KOR series must not feed the invoice
    // numbering, which goes on from 0007/2005.
    SaveCorrection(5, "2");
    Open();
    EXPECT_EQ(Shown("numer") + "/" + Shown("seria"), "0008/2005");
}

} // namespace
