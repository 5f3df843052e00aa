// What the three lists show, and how their columns sort.
#include <gtest/gtest.h>

#include "app/CMainWindow.h"
#include "clients/CClientView.h"
#include "clients/ClientItem.h"
#include "invoices/CDocumentView.h"
#include "invoices/DocumentItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/columnlist/CLVSearchBar.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "products/CProductView.h"
#include "products/ProductItem.h"
#include "tests/app/ShellTest.h"

namespace {

using Texts = std::vector<std::string>;

// The rows go into the file before the main window opens, as its tabs read their lists while
// opening; rows added later need a reload or ShowSaved.
class ListContentsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        InsertFixtureRows();
        fWindow = OpenMainWindow();
    }

    // Sorts the list by column as a header click does and returns column `shown`.
    static Texts SortedBy(ColumnListView* list, int32 column, int32 shown)
    {
        // Sorting by one column and returning another lets a test read the order from the ids
        // (column 1) even where sorted cells are equal.
        list->SetSortKey(column, true);
        list->SortItems();
        return Column(list, shown);
    }

    CMainWindow* fWindow = nullptr;
};

TEST_F(ListContentsTest, InvoiceColumnsAndHiddenId)
{
    ColumnListView* list = fWindow->DocumentView()->fList;
    ASSERT_EQ(list->CountColumns(), 9);
    // "KSeF" took its room from "Klient"; with "Zapłata" the row scrolls sideways.
    const Texts labels{"", "ID", "Nr.faktury", "Wystawiono", "Wartość", "Klient", "Termin", "Zapłata", "KSeF"};
    const float widths[] = {20, 40, 75, 68, 80, 165, 69, 118, 235};
    for (int32 i = 0; i < 9; ++i) {
        EXPECT_EQ(list->ColumnAt(i)->GetLabel(), labels[size_t(i)]);
        EXPECT_EQ(list->ColumnAt(i)->Width(), widths[i]) << labels[size_t(i)];
        // The unlabelled column 0 and the hidden ID cannot be sorted by; all from the number on
        // can.
        EXPECT_EQ(list->ColumnAt(i)->IsSortable(), i >= 2) << labels[size_t(i)];
    }
    EXPECT_FALSE(list->ColumnAt(1)->IsShown());
    EXPECT_FALSE(list->ColumnAt(0)->IsMovable());
    EXPECT_FALSE(list->ColumnAt(0)->IsResizable());
}

TEST_F(ListContentsTest, InvoiceRowsInIdOrderWithValueAndDueDate)
{
    ColumnListView* list = fWindow->DocumentView()->fList;
    ASSERT_EQ(list->CountItems(), 3);
    EXPECT_EQ(Column(list, 1), (Texts{"1", "2", "3"}));
    EXPECT_EQ(Column(list, 2), (Texts{"0001/2006", "0010/2006", "0002/2006"}));
    // The issue date is shown as stored, "2007-1-5" without zeros, while the due date worked out
    // from it below is normalised to "2007-01-05".
    EXPECT_EQ(Column(list, 3), (Texts{"2006-12-25", "2006-12-30", "2007-1-5"}));
    EXPECT_EQ(Column(list, 4), (Texts{"1234.50zł", "99.00zł", "5.10zł"}));
    // A NULL buyer is an empty cell.
    EXPECT_EQ(Column(list, 5), (Texts{"Łódź Handel Sp. z o.o.", "", "Żabka"}));
    // 14 days for term 2; no such term (0, 9) counts as 0 days, the date normalised.
    EXPECT_EQ(Column(list, 6), (Texts{"2007-01-08", "2006-12-30", "2007-01-05"}));
    // Of the columns checked here, the value alone is set to the right.
    for (int32 i = 0; i < list->CountItems(); ++i) {
        for (int32 c = 1; c <= 6; ++c)
            EXPECT_EQ(list->ItemAt(i)->ColumnRightJustified(c), c == 4) << "column " << c;
    }
}

TEST_F(ListContentsTest, ClientRowsInStorageOrderWithNullsEmpty)
{
    ColumnListView* list = fWindow->ClientView()->fList;
    EXPECT_EQ(list->CountColumns(), 6);
    EXPECT_FALSE(list->ColumnAt(1)->IsShown());
    EXPECT_EQ(Column(list, 1), (Texts{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(list, 2), (Texts{"abc", "ABD", "", "ABC"}));
    EXPECT_EQ(Column(list, 3), (Texts{"Zakład Łąka", "Alfa", "Beta", "gamma"}));
    EXPECT_EQ(Column(list, 4), (Texts{"Kraków", "", "Gdańsk", "Łódź"}));
    EXPECT_EQ(Column(list, 5), (Texts{"123-45-67-890", "", "555", "777"}));
    EXPECT_FALSE(list->ItemAt(0)->ColumnRightJustified(3));
}

TEST_F(ListContentsTest, ProductRowsFormatPriceAndRate)
{
    ColumnListView* list = fWindow->ProductView()->fList;
    EXPECT_EQ(list->CountColumns(), 7);
    EXPECT_EQ(list->ColumnAt(5)->Width(), 50); // asked 45, raised to its minimum
    EXPECT_EQ(Column(list, 1), (Texts{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(list, 2), (Texts{"P1", "p2", "P3", "P4"}));
    // Prices show two decimals and a trailing space; a rate gets a percent sign and two spaces,
    // but "zw" no sign.
    EXPECT_EQ(Column(list, 4), (Texts{"12.50 ", "7.00 ", "12.00 ", "10.00 "}));
    EXPECT_EQ(Column(list, 5), (Texts{"23%  ", "8%  ", "zw  ", "0%  "}));
    EXPECT_EQ(Column(list, 6), (Texts{"25.94", "", "", "20.52"}));
    EXPECT_TRUE(list->ItemAt(0)->ColumnRightJustified(4));
    EXPECT_TRUE(list->ItemAt(0)->ColumnRightJustified(5));
    EXPECT_FALSE(list->ItemAt(0)->ColumnRightJustified(3));
}

TEST_F(ListContentsTest, ProductCellsOfMissingValues)
{
    // A price that is null or no number is shown as zero. The exact text "zw" goes without the
    // percent sign, but "zwx" becomes "zwx%", and a null rate leaves the sign alone.
    EXPECT_EQ(ProductItem::PriceText(nullptr), "0.00 ");
    EXPECT_EQ(ProductItem::PriceText("abc"), "0.00 ");
    EXPECT_EQ(ProductItem::RateText(nullptr), "%  ");
    EXPECT_EQ(ProductItem::RateText("zwx"), "zwx%  ");
}

TEST_F(ListContentsTest, InvoicesSortByValueAsNumberAndByNumberAsText)
{
    ColumnListView* list = fWindow->DocumentView()->fList;
    // 5.10 < 99.00 < 1234.50 gives ids 3, 2, 1; compared as text, "1234.50" would come first.
    EXPECT_EQ(SortedBy(list, 4, 1), (Texts{"3", "2", "1"}));
    // 0001, 0002, 0010: the number is text, and its leading zeros make the order come out right.
    EXPECT_EQ(SortedBy(list, 2, 1), (Texts{"1", "3", "2"}));
    // Due dates 2006-12-30, 2007-01-05, 2007-01-08: not the order of the issue dates, which would
    // put invoice 1 first.
    EXPECT_EQ(SortedBy(list, 6, 1), (Texts{"2", "3", "1"}));
}

TEST_F(ListContentsTest, ClientsSortWithoutCaseAndEmptyEqualsAny)
{
    ColumnListView* list = fWindow->ClientView()->fList;
    // Firma: "Alfa" < "Beta" < "gamma" < "Zakład" whatever the case.
    EXPECT_EQ(SortedBy(list, 3, 1), (Texts{"2", "3", "4", "1"}));
}

TEST_F(ListContentsTest, ProductsSortPriceAsNumberAndRateAsText)
{
    ColumnListView* list = fWindow->ProductView()->fList;
    // 7, 10, 12, 12.50 as numbers; as text "7.00" would come last.
    EXPECT_EQ(SortedBy(list, 4, 1), (Texts{"2", "4", "3", "1"}));
    // As text "23%" stands before "8%", because the first characters decide.
    EXPECT_EQ(SortedBy(list, 5, 5), (Texts{"0%  ", "23%  ", "8%  ", "zw  "}));
    // Products 2 and 3 both have an empty cell; they stay in the order the sort by rate left them
    // in, before "20.52" and "25.94".
    EXPECT_EQ(SortedBy(list, 6, 1), (Texts{"2", "3", "4", "1"}));
}

TEST_F(ListContentsTest, TextColumnsSortInPolishOrder)
{
    // Ś stands between S and T (by bytes "Śruba" would follow "Usługa").
    EXPECT_EQ(SortedBy(fWindow->ProductView()->fList, 3, 3),
              (Texts{"Klej", "Nakrętka", "Śruba M6", "Usługa"}));

    fData.Exec("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, nabywca_nazwa,"
               " termin) VALUES (4, '0003/2007', '1.00', '2007-01-06', 'Mazur', '2'),"
               " (5, '0004/2007', '2.00', '2007-01-07', 'Lublin', '2');"
               "INSERT INTO clients (id, firma) VALUES (5, 'Łomża Sp. j.'), (6, 'Łaba')");
    CDocumentView* invoices = fWindow->DocumentView();
    // The new rows went straight into the file, so the list is emptied and read again.
    invoices->fList->MakeEmpty();
    invoices->LoadDocuments();
    // An empty buyer first, then L, Ł, M ... Ż.
    EXPECT_EQ(SortedBy(invoices->fList, 5, 5),
              (Texts{"", "Lublin", "Łódź Handel Sp. z o.o.", "Mazur", "Żabka"}));
    CClientView* clients = fWindow->ClientView();
    clients->fList->MakeEmpty();
    clients->LoadData();
    // Ł is a letter of its own here: both names with Ł follow "gamma" and precede "Zakład", and
    // Łaba comes before Łomża.
    EXPECT_EQ(SortedBy(clients->fList, 3, 3),
              (Texts{"Alfa", "Beta", "gamma", "Łaba", "Łomża Sp. j.", "Zakład Łąka"}));
}

TEST_F(ListContentsTest, ALoadOfTheRegisterAsksForEachPaymentTermOnce)
{
    // Terms 3, 2 and 3 again: the first invoice already needs term 2, so these three may add one
    // new query, for term 3.
    fData.Exec("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, termin) VALUES"
               " (4, '0003/2007', '1.00', '2007-01-06', '3'), (5, '0004/2007', '2.00',"
               " '2007-01-07', '2'), (6, '0005/2007', '3.00', '2007-01-06', '3')");
    CDocumentView* view = fWindow->DocumentView();
    // The window has loaded the list once while opening. The terms it asked for then are asked for
    // again below, so what is remembered lasts for one load.
    view->fList->MakeEmpty();
    // The queries are logged to standard output; capturing starts after MakeEmpty and ends right
    // after the load, so the log holds that load alone.
    testing::internal::CaptureStdout();
    view->LoadDocuments();
    const std::string log = testing::internal::GetCapturedStdout();
    // The KSeF register (with the invoices for private persons it need not hold, but the
    // corrections of invoices it has), the invoices issued offline and the payments once, the
    // terms in the order the invoices first need them (2, 0, 9, 3), each once, then the
    // register's query, logged once it has been read.
    EXPECT_EQ(log, "SQL fetch_row Query: SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                   "('ksef_invoices', 'ksef_settings')\n"
                   "SQL fetch_row Query: SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                   "('client_buyer', 'product_vat', 'company_vat', 'document_sale', 'line_sale')\n"
                   "SQL fetch_row Query: SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                   "('document_corrections', 'document_correction_lines')\n"
                   "SQL fetch_row Query: SELECT document_id, status, ksef_number, error_text FROM ksef_invoices "
                   "WHERE environment=(SELECT environment FROM ksef_settings WHERE id=1) UNION ALL "
                   "SELECT document_id, 'outside', NULL, NULL FROM (SELECT s.document_id AS document_id FROM "
                   "document_sale s WHERE s.buyer_private=1 AND NOT EXISTS (SELECT 1 FROM ksef_invoices k "
                   "WHERE k.environment=(SELECT environment FROM ksef_settings WHERE id=1) AND "
                   "(k.document_id = s.document_id OR (k.status IN ('sent', 'accepted') AND k.document_id IN "
                   "(SELECT corrected_id FROM document_corrections WHERE document_id = s.document_id))))) "
                   "WHERE 1\n"
                   "SQL fetch_row Query: SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                   "('ksef_offline', 'ksef_offline_files', 'ksef_taken_offline')\n"
                   "SQL fetch_row Query: SELECT document_id, state, deadline FROM ksef_offline o "
                   "WHERE environment=(SELECT environment FROM ksef_settings WHERE id=1) AND NOT EXISTS (SELECT 1 "
                   "FROM ksef_invoices k WHERE k.document_id=o.document_id AND k.environment=o.environment AND "
                   "k.status='accepted')\n"
                   "SQL fetch_row Query: SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                   "name='invoice_payments'\n"
                   "SQL fetch_row Query: SELECT document_id, paid, paid_on FROM invoice_payments\n"
                   "SQL fetch_row Query: SELECT ile FROM dni WHERE id=2\n"
                   "SQL fetch_row Query: SELECT ile FROM dni WHERE id=0\n"
                   "SQL fetch_row Query: SELECT ile FROM dni WHERE id=9\n"
                   "SQL fetch_row Query: SELECT ile FROM dni WHERE id=3\n"
                   "SQL fetch_row Query: SELECT id, numer, data_wystawienia, suma_brutto, "
                   "nabywca_nazwa, termin, forma_platnosci FROM documents ORDER BY id\n");
    // Every invoice still gets its own due date: 21 days for term 3, 14 for term 2.
    EXPECT_EQ(Column(view->fList, 6), (Texts{"2007-01-08", "2006-12-30", "2007-01-05",
                                             "2007-01-27", "2007-01-21", "2007-01-27"}));
}

TEST_F(ListContentsTest, ADeletionTakesOnlyItsRowAndTheSortStays)
{
    ColumnListView* list = fWindow->ClientView()->fList;
    EXPECT_EQ(SortedBy(list, 3, 1), (Texts{"2", "3", "4", "1"}));
    SelectId(list, "3");
    fWindow->PostMessage(kMsgDeleteClient);
    kt::RunUntilIdle();
    // The order 2, 4, 1 is the sorted one without 3. A fresh read in storage order would have
    // given 1, 2, 4.
    EXPECT_EQ(Column(list, 1), (Texts{"2", "4", "1"}));
    EXPECT_EQ(list->CurrentSelection(), -1);
    EXPECT_FALSE(fWindow->ClientView()->fDeleteButton->IsEnabled());
}

TEST_F(ListContentsTest, ASavedInvoiceShowsAloneAtItsSortedPlaceWithItsCells)
{
    CDocumentView* view = fWindow->DocumentView();
    ColumnListView* list = view->fList;
    SortedBy(list, 5, 1); // "Klient": "" "Łódź Handel Sp. z o.o." "Żabka"
    const Texts before = Column(list, 1);
    fData.Exec("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, nabywca_nazwa,"
               " termin) VALUES (7, '0011/2006', '12.5', '2006-12-25', 'Mazur', '2')");
    testing::internal::CaptureStdout();
    view->ShowSaved(7);
    const std::string log = testing::internal::GetCapturedStdout();
    // The query that reads the whole register ends in ORDER BY id, as the test of the load shows;
    // its absence means the saved row was shown without reading the rest again.
    EXPECT_EQ(log.find("ORDER BY id"), std::string::npos) << "the whole list was read again";
    EXPECT_EQ(Column(list, 5), (Texts{"", "Łódź Handel Sp. z o.o.", "Mazur", "Żabka"}));
    // "Mazur" goes between "Łódź" and "Żabka", so it is row 2, and ShowSaved has selected it.
    ASSERT_EQ(list->CurrentSelection(), 2);
    const CLVListItem* saved = list->ItemAt(2);
    // The stored text with "zł" after it: no decimals are added to 12.5.
    EXPECT_STREQ(saved->ColumnText(4), "12.5zł");
    EXPECT_STREQ(saved->ColumnText(6), "2007-01-08") << "14 days after 25 December 2006";
    EXPECT_EQ(list->SortKey(), 5) << "still sorted";

    // An invoice changed: its one row moves to its new place.
    fData.Exec("UPDATE documents SET nabywca_nazwa='Adam' WHERE id=7");
    view->ShowSaved(7);
    EXPECT_EQ(Column(list, 5), (Texts{"", "Adam", "Łódź Handel Sp. z o.o.", "Żabka"}));
    // "Adam" follows the empty buyer, so the row moves from 2 to 1 and stays selected; 4 rows
    // prove that the old one was replaced, not doubled.
    EXPECT_EQ(list->CurrentSelection(), 1);
    EXPECT_EQ(list->CountItems(), 4);
}

// The ids of the rows a list shows.
Texts ShownIds(const ColumnListView* list)
{
    Texts ids;
    for (int32 i = 0; i < list->CountItems(); i++) {
        // Rows that the search or the month hides still count in CountItems, so IsShown has to
        // sort them out.
        if (list->IsShown(i))
            ids.push_back(list->ItemAt(i)->ColumnText(1));
    }
    return ids;
}

TEST_F(ListContentsTest, EachTabFindsItsRecordsAsTheUserTypes)
{
    // Each case types into one tab's search field and gives the ids that stay visible; an empty
    // list means that no row matches.
    struct Case {
        int tab; // 0 invoices, 1 clients, 2 products
        const char* typed;
        Texts shown;
    };
    // A match may be anywhere in the cell, without regard to case or Polish marks: "LODZ HANDEL"
    // finds "Łódź Handel", "sruba" finds "Śruba M6", and "/2006" finds three numbers by their end.
    const Case cases[] = {
        {0, "łódź", {"1"}},   // buyer
        {0, "LODZ HANDEL", {"1"}},
        {0, "0010", {"2"}},   // number
        {0, "żab", {"3"}},
        {0, "/2006", {"1", "2", "3"}},
        {1, "łąka", {"1"}},   // firma
        {1, "abd", {"2"}},    // symbol
        {1, "777", {"4"}},    // NIP
        {1, "krak", {}},      // the town is not searched
        {2, "sruba", {"1"}},  // name
        {2, "P2", {"2"}},     // code
        {2, "25.94", {}},     // PKWiU is not searched
    };
    // bars and lists stand in the order of Case::tab, so one index picks the field and its list.
    CLVSearchBar* bars[] = {fWindow->DocumentView()->fSearch, fWindow->ClientView()->fSearch,
                            fWindow->ProductView()->fSearch};
    ColumnListView* lists[] = {fWindow->DocumentView()->fList, fWindow->ClientView()->fList,
                               fWindow->ProductView()->fList};
    for (const Case& c : cases) {
        BTextControl* field = bars[c.tab]->SearchField();
        // The field still holds the text of the case before; without clearing, the new text would
        // be added to it.
        kt::ClearText(field);
        kt::Type(field, c.typed);
        kt::RunUntilIdle();
        EXPECT_EQ(ShownIds(lists[c.tab]), c.shown) << "typed: " << c.typed;
    }
}

TEST_F(ListContentsTest, TheInvoiceMonthMenuOffersTheMonthsWithInvoices)
{
    CLVSearchBar* bar = fWindow->DocumentView()->fSearch;
    ASSERT_NE(bar->MonthField(), nullptr);
    EXPECT_EQ(fWindow->ClientView()->fSearch->MonthField(), nullptr);
    BMenu* menu = bar->MonthField()->Menu();
    // "2007-1-5" is no date of a month: shown under "Wszystkie" only.
    ASSERT_EQ(menu->CountItems(), 2);
    EXPECT_STREQ(menu->ItemAt(1)->Label(), "grudzień 2006");
    kt::Choose(menu->ItemAt(1));
    kt::RunUntilIdle();
    ColumnListView* list = fWindow->DocumentView()->fList;
    EXPECT_EQ(ShownIds(list), (Texts{"1", "2"}));

    // A saved invoice of a new month comes into the menu; the chosen month stays.
    fData.Exec("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, termin)"
               " VALUES (4, '0001/2007', '1.00', '2007-02-01', '2')");
    fWindow->DocumentView()->ShowSaved(4);
    // The newest month comes first, so February 2007 takes place 1 and the chosen December moves
    // to 2. The choice must follow the month, not the place.
    ASSERT_EQ(menu->CountItems(), 3);
    EXPECT_STREQ(menu->ItemAt(1)->Label(), "luty 2007");
    EXPECT_STREQ(bar->MonthField()->ButtonLabel(), "grudzień 2006");
    EXPECT_EQ(ShownIds(list), (Texts{"1", "2"}));
    EXPECT_EQ(list->CurrentSelection(), -1) << "a hidden row is not selected";
    // Back to all months: invoice 3, which has no month in the menu, and the new invoice 4 are
    // shown.
    kt::Choose(menu->ItemAt(0));
    kt::RunUntilIdle();
    EXPECT_EQ(ShownIds(list), (Texts{"1", "2", "3", "4"}));
}

// The compare functions themselves, over pairs of cell texts.
struct CompareCase {
    const char* a;
    const char* b;
    // The expected result as -1, 0 or 1 for a before, equal to or after b.
    int sign;
};

// Brings a compare result down to -1, 0 or 1, since just its sign matters: for -7 it is 0 - 1 =
// -1, for 0 it is 0 - 0 = 0.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(ItemCompareTest, InvoiceCompare)
{
    // The number is read up to the "zł", so "5.10zł" equals "5.1zł"; an empty cell counts as 0.
    const CompareCase value[] = {
        {"99.00zł", "1000.00zł", -1}, {"1000.00zł", "99.00zł", 1}, {"5.10zł", "5.1zł", 0},
        {"", "0.00zł", 0},            {"-3.00zł", "2.00zł", -1},
    };
    for (const CompareCase& c : value) {
        DocumentItem a(0, "1", "", "", c.a, "", "");
        DocumentItem b(0, "2", "", "", c.b, "", "");
        EXPECT_EQ(Sign(DocumentItem::MyCompare(&a, &b, 4)), c.sign) << c.a << " vs " << c.b;
    }
    // "9/A" comes after "10/A" because text is compared from the first character, which is why
    // padded numbers such as 0009 and 0010 sort as expected.
    const CompareCase text[] = {
        {"0009/A", "0010/A", -1}, {"abc", "ABC", 0}, {"ABD", "abc", 1},
        {"", "x", -1},            {"x", "", 1},      {"Ł", "Z", -1}, // Polish order
        {"9/A", "10/A", 1},
    };
    for (const CompareCase& c : text) {
        // The same text serves as number and as buyer, so one pair checks columns 2 and 5 alike.
        DocumentItem a(0, "1", c.a, "", "", c.a, "");
        DocumentItem b(0, "2", c.b, "", "", c.b, "");
        EXPECT_EQ(Sign(DocumentItem::MyCompare(&a, &b, 2)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(DocumentItem::MyCompare(&a, &b, 5)), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(ItemCompareTest, ProductCompare)
{
    // Reading stops at a comma, so "12,50" counts as 12 and equals "12"; a null price counts as 0.
    const CompareCase price[] = {
        {"9", "10", -1}, {"10.00", "9.00", 1}, {"12,50", "12", 0}, {nullptr, "0", 0},
    };
    for (const CompareCase& c : price) {
        ProductItem a(0, "", "", c.a, "", "1", "");
        ProductItem b(0, "", "", c.b, "", "2", "");
        EXPECT_EQ(Sign(ProductItem::MyCompare(&a, &b, 4)), c.sign) << c.a << " vs " << c.b;
    }
    const CompareCase rate[] = {{"23", "8", -1}, {"zw", "8", 1}, {"0", "23", -1}};
    for (const CompareCase& c : rate) {
        ProductItem a(0, "", "", "", c.a, "1", "");
        ProductItem b(0, "", "", "", c.b, "2", "");
        EXPECT_EQ(Sign(ProductItem::MyCompare(&a, &b, 5)), c.sign) << c.a << " vs " << c.b;
    }
    // Case is ignored and an empty text comes before any other, in the code and in the last column
    // alike.
    const CompareCase code[] = {{"ab", "AB", 0}, {"", "A", -1}, {"a", "", 1}, {"B", "a", 1}};
    for (const CompareCase& c : code) {
        ProductItem a(0, c.a, "", "", "", "1", c.a);
        ProductItem b(0, c.b, "", "", "", "2", c.b);
        EXPECT_EQ(Sign(ProductItem::MyCompare(&a, &b, 2)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(ProductItem::MyCompare(&a, &b, 6)), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(ItemCompareTest, ClientRowsUseTheKitsDefaultCompare)
{
    // Here an empty symbol equals the one it is compared with, unlike in the invoice and product
    // compares of text, where it comes first. "Łoś" lies between "lis" and "Zenek", as Ł follows
    // L.
    const CompareCase symbol[] = {{"abc", "ABC", 0}, {"", "zzz", 0}, {"abd", "ABC", 1},
                                  {"Łoś", "Zenek", -1}, {"Łoś", "lis", 1}};
    for (const CompareCase& c : symbol) {
        ClientItem a(0, c.a, "", "", "", "1");
        ClientItem b(0, c.b, "", "", "", "2");
        EXPECT_EQ(Sign(ColumnListView::DefaultCompare(&a, &b, 2)), c.sign)
            << c.a << " vs " << c.b;
    }
}

} // namespace
