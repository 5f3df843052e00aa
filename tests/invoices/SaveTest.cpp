// Numbering and saving of the invoice editor: what reaches documents and
// documents_zamowienie, the taken-number alert and the all-or-nothing save.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "EditorFixture.h"
#include "invoices/CDocumentView.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Ends at the table name so that a test can append its own WHERE. There is no ORDER BY, so it
// suits a table or condition that yields one row. The order of columns is the order of values in
// the expected Rows.
const char* const kHeaderQuery =
    "SELECT numer, suma_brutto, data_wystawienia, data_sprzedazy, miejsce_wystawienia, "
    "forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, "
    "nabywca_imie, termin FROM documents";
// Has no WHERE, so lines left behind or belonging to another invoice show up too. Ordering by id
// gives the order in which the lines were written.
const char* const kLineQuery = "SELECT nazwa, suma_netto, vat, ilosc, pkwiu, jm, netto, "
                               "id_document FROM documents_zamowienie ORDER BY id";

// The colour of a refused field's text; kBlack below is that of an accepted one.
const rgb_color kRed = {255, 0, 0, 255};

// Another program holding the data file's write lock while it lives.
class FileLock {
public:
    // BEGIN EXCLUSIVE takes the lock at once, whereas a plain BEGIN would wait for the first
    // statement that touches the file. When the constructor returns, the editor's next save
    // already meets the lock.
    explicit FileLock(const std::string& path)
    {
        EXPECT_EQ(sqlite3_open(path.c_str(), &fDb), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(fDb, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Nothing was written, so the rollback merely gives up the lock. It runs at the end of the
    // scope, which lets a test try again right after the closing brace.
    ~FileLock()
    {
        sqlite3_exec(fDb, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(fDb);
    }
    // The object owns its connection, and a copy would close the same handle a second time.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    sqlite3* fDb = nullptr;
};
const rgb_color kBlack = {0, 0, 0, 255};

// Runs the editor against a file holding the seeded catalogue and no invoices; tests that need
// stored invoices add their own. Results are read back from the file itself, apart from what a
// check says about the window.
class SaveTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        SeedCatalogue();
    }

    // Returns the count as text, like all values read through fData, so it is compared with "0"
    // and not with 0.
    std::string Count(const char* table)
    {
        return fData.Value(std::string("SELECT count(*) FROM ") + table);
    }

    rgb_color NumberColour() const { return Colour("numer"); }
    // The colour is read from the text view inside the field, where the editor marks a refused
    // value.
    rgb_color Colour(const char* field) const { return Field(field)->TextView()->TextColor(); }
};

TEST_F(SaveTest, ProposedNumberFollowsTheLastSavedInvoice)
{
    struct Case {
        const char* rows; // VALUES of (id, numer), or null for an empty register
        const char* number;
        const char* series;
    };
    // The last invoice is the one with the highest id, not the highest number: with 0050/A stored
    // before 0007/2005 the proposal is 0008 in series 2005. The text splits at the first slash, so
    // "12/A/B" gives 0013 and series "A/B". Four digits is a minimum width, as 9999 is followed by
    // 10000.
    const Case cases[] = {
        {"(1, '0009/FV')", "0010", "FV"},
        {"(1, '9999/FV')", "10000", "FV"},
        {"(1, '0050/A'), (2, '0007/2005')", "0008", "2005"},
        {"(1, '12/A/B')", "0013", "A/B"},
        {"(1, '0041')", "0042", ""},
        {nullptr, "0001", "2024"}, // the first invoice: this year's series
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows ? c.rows : "empty register");
        // Each case must be the whole register, or the previous case's rows would decide the
        // proposal.
        fData.Exec("DELETE FROM documents");
        if (c.rows)
            fData.Exec(std::string("INSERT INTO documents (id, numer) VALUES ") + c.rows);
        Open();
        EXPECT_EQ(Shown("numer"), c.number);
        EXPECT_EQ(Shown("seria"), c.series);
        CloseEditor();
    }
}

TEST_F(SaveTest, EmptyNumberSeriesOrBuyerIsRefusedNamingTheField)
{
    // "nabywca" is both the field that turns red and the sign that no buyer is to be chosen, while
    // the focus goes to "fnabywca", the menu that can mend it. This is why the emptied and the
    // focused name are kept apart.
    struct Case {
        const char* emptied; // "nabywca": no buyer was chosen
        const char* said;
        const char* focused; // the field, or the client menu for the buyer
    };
    const Case cases[] = {
        {"numer", "Pole „Numer faktury” nie może być puste.", "numer"},
        {"seria", "Pole „Seria” nie może być puste.", "seria"},
        {"nabywca", "Pole „Nabywca” nie może być puste: wybierz kontrahenta przyciskiem obok.",
         "fnabywca"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptied);
        fAlerts.Clear();
        Open();
        // When the number or series is tested, a buyer is chosen first, so that just one thing is
        // wrong and the single alert can be about nothing else.
        if (std::string(c.emptied) != "nabywca") {
            Choose("fnabywca", "Kowalski i S-ka");
            Retype(c.emptied, "");
        }
        // The command is posted to the editor directly, so the refusal is shown to lie in its
        // handler and not in the button.
        fEditor->PostMessage(kMsgSaveDocument);
        kt::RunUntilIdle();
        EXPECT_TRUE(kt::IsLive(fEditor));
        EXPECT_EQ(Count("documents"), "0");
        // Stops here if there is no alert, since the lines below read the last one.
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_EQ(fAlerts.Last().title, "Kolvex");
        EXPECT_EQ(fAlerts.Last().text, c.said);
        EXPECT_EQ(fAlerts.Last().buttons, (std::vector<std::string>{"OK"}));
        EXPECT_EQ(Colour(c.emptied), kRed);
        BView* focus = fEditor->CurrentFocus();
        // In a text control the focus may lie on the inner text view, whose parent is the named
        // field, so either the view itself or its parent is accepted.
        EXPECT_TRUE(focus != nullptr && focus->Parent() != nullptr &&
                    (focus == kt::FindView(fEditor, c.focused) ||
                     focus->Parent() == kt::FindView(fEditor, c.focused)))
            << (focus ? focus->Name() : "no focus");
        CloseEditor();
    }
}

// The fallback for an empty register has to be good enough to save as it stands: neither number
// nor series is retyped here, and no alert may appear.
TEST_F(SaveTest, TheFirstInvoiceOfAnEmptyRegisterIsSavedUnderTheYear)
{
    Open();
    ASSERT_EQ(Shown("numer"), "0001");
    ASSERT_EQ(Shown("seria"), "2024");
    Choose("fnabywca", "Alfa");
    AddProduct("SR1", "1");
    Press("save");
    EXPECT_FALSE(kt::IsLive(fEditor));
    // The two fields are joined with a slash into the one column.
    EXPECT_EQ(fData.Value("SELECT numer FROM documents"), "0001/2024");
    EXPECT_EQ(fAlerts.Count(), 0u);

    // Now there is a last invoice, and the proposal is derived from it: 0001/2024 gives 0002 in
    // series 2024.
    Open();
    EXPECT_EQ(Shown("numer"), "0002") << "then the series of the last one, as always";
    EXPECT_EQ(Shown("seria"), "2024");
}

TEST_F(SaveTest, DatesThatDoNotExistRefuseTheSaveNamingTheField)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* said;
    };
    // Covers a day February lacks, digits with no separators, a day April lacks written the Polish
    // way, and an empty field. Each must name its own field in the alert, so both dates are tried.
    const Case cases[] = {
        {"DataW", "2026-02-30",
         "Pole „Data wystawienia” musi zawierać istniejącą datę w postaci RRRR-MM-DD."},
        {"DataW", "22122025",
         "Pole „Data wystawienia” musi zawierać istniejącą datę w postaci RRRR-MM-DD."},
        {"DataS", "31.04.2026",
         "Pole „Data sprzedaży” musi zawierać istniejącą datę w postaci RRRR-MM-DD."},
        {"DataS", "", "Pole „Data sprzedaży” musi zawierać istniejącą datę w postaci RRRR-MM-DD."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        fAlerts.Clear();
        Open();
        Choose("fnabywca", "Alfa");
        // Only this date is wrong; the other keeps the value the editor opened with.
        Retype(c.field, c.typed);
        Press("save");
        EXPECT_TRUE(kt::IsLive(fEditor));
        EXPECT_EQ(Count("documents"), "0");
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_EQ(fAlerts.Last().text, c.said);
        EXPECT_EQ(Colour(c.field), kRed);
        EXPECT_EQ(Shown(c.field), c.typed) << "kept as typed";
        // The focus is on the field's inner text view, ready for the correction.
        EXPECT_EQ(fEditor->CurrentFocus(), Field(c.field)->TextView());

        // Mended the Polish way, it is saved in the stored form and drawn black again.
        Retype(c.field, "22.12.2026");
        // The field itself is rewritten to year, month and day before any save, so the user sees
        // the form that will be stored.
        EXPECT_EQ(Shown(c.field), "2026-12-22");
        Press("save");
        EXPECT_FALSE(kt::IsLive(fEditor));
        // The column follows the field under test: DataW is data_wystawienia and DataS is
        // data_sprzedazy.
        EXPECT_EQ(fData.Value(std::string("SELECT ") +
                              (std::string(c.field) == "DataW" ? "data_wystawienia"
                                                               : "data_sprzedazy") +
                              " FROM documents"),
                  "2026-12-22");
        // The next case again expects a count of "0" after its refusal, so this one's saved
        // invoice has to go.
        fData.Exec("DELETE FROM documents");
    }
}

TEST_F(SaveTest, ATakenNumberStaysMarkedWhenTheFileIsLockedAndTheCheckCannotRun)
{
    // Row 2 was stored last, so 0001/A leads to the proposal 0002, which row 1 already holds. The
    // clash needs no typing.
    fData.Exec("INSERT INTO documents (id, numer) VALUES (1, '0002/A'), (2, '0001/A')");
    Open();
    Choose("fnabywca", "Alfa");
    Press("save");
    ASSERT_EQ(Colour("numer"), kRed) << "0002/A is taken";
    {
        // Held only within this block; the save after it finds the file free again.
        FileLock lock(fData.Path());
        // Drops the alert about the taken number, so the count below covers the locked save alone.
        fAlerts.Clear();
        Press("save");
        ASSERT_EQ(fAlerts.Count(), 1u);
        // The alert passes on the database's own reason. A check that couldn't run must not be
        // mistaken for one that found the number free, hence the colour test that follows.
        EXPECT_NE(fAlerts.Last().text.find("locked"), std::string::npos) << fAlerts.Last().text;
        EXPECT_EQ(Colour("numer"), kRed) << "still taken: it stays marked";
        EXPECT_TRUE(kt::IsLive(fEditor));
    }
    Press("save");
    EXPECT_EQ(Colour("numer"), kRed) << "checked again: still taken";
    // With a free number the same window saves, and the new invoice gets id 3 after the two
    // inserted rows.
    Retype("numer", "0003");
    Press("save");
    EXPECT_FALSE(kt::IsLive(fEditor));
    EXPECT_EQ(fData.Value("SELECT numer FROM documents WHERE id=3"), "0003/A");
}

TEST_F(SaveTest, NewInvoiceIsWrittenWithItsLinesAndTotalAndTheListReloads)
{
    Open();
    Retype("seria", "2024");
    Choose("fnabywca", "Kowalski i S-ka");
    Choose("fzaplata", "Gotówka");
    Choose("termin", "21 dni");
    AddProduct("SR1", "3");
    AddProduct("US1", "2");
    Press("save");

    EXPECT_FALSE(kt::IsLive(fEditor)) << "a saved invoice closes its editor";
    EXPECT_EQ(fAlerts.Count(), 0u);
    // The total is 3 × 2.50 = 7.50 at 22%, which is 9.15, plus 2 × 10.00 exempt, so 29.15.
    // "Gotówka" is stored as "0" and "21 dni" as "3", and the buyer's first and last name share
    // one column.
    EXPECT_EQ(fData.Query(kHeaderQuery),
              (Rows{{"0001/2024", "29.15", kToday, kToday, "Łódź", "0", "Kowalski i S-ka",
                     "Długa 5", "90-001", "Łódź", "111-222-33-49", "Jan Kowalski", "3"}}));
    const std::string id = fData.Value("SELECT id FROM documents");
    // suma_netto is the quantity times the net price, 7.50 and 20.00, while netto keeps the price
    // of one unit. The rate is stored without a percent sign. Both lines must carry the id the
    // header was given.
    EXPECT_EQ(fData.Query(kLineQuery),
              (Rows{{"Śruba M6", "7.50", "22", "3", "25.93", "szt.", "2.50", id},
                    {"Usługa montażu", "20.00", "zw", "2", "45.21", "usł.", "10.00", id}}));
    // The main window's list shows the new invoice without the test reloading it.
    EXPECT_EQ(ListedNumbers(), (std::vector<std::string>{"0001/2024"}));
}

TEST_F(SaveTest, ASavedInvoiceTakesItsPlaceInTheSortedRegisterSelected)
{
    fData.Exec("INSERT INTO documents (id, numer, nabywca_nazwa) VALUES (1, '0001/2005', 'Żabka'),"
               " (2, '0002/2005', 'Bartek'), (3, '0003/2005', 'Łukasz')");
    // The rows were inserted behind the view's back, so it has to load them before it can be
    // sorted.
    fView->LoadDocuments();
    fView->fList->SetSortKey(5, false); // "Klient", Ż to A
    fView->fList->SortItems();
    ASSERT_EQ(ListedNumbers(), (std::vector<std::string>{"0001/2005", "0003/2005", "0002/2005"}));
    Open();
    Choose("fnabywca", "Kowalski i S-ka");
    Press("save");
    ASSERT_FALSE(kt::IsLive(fEditor));
    // K stands between Ł and B going down; the three others did not move.
    EXPECT_EQ(ListedNumbers(),
              (std::vector<std::string>{"0001/2005", "0003/2005", "0004/2005", "0002/2005"}));
    // Position 2 is the new invoice, 0004/2005, so the selection follows the invoice to its sorted
    // place and not to the end of the list.
    EXPECT_EQ(fView->fList->CurrentSelection(), 2);
    EXPECT_EQ(fView->fList->SortKey(), 5);
}

TEST_F(SaveTest, DefaultsStoreTransferAndSecondTerm)
{
    Open();
    Retype("seria", "A");
    Choose("fnabywca", "Kowalski i S-ka");
    Press("save");
    // Nothing was chosen in either menu, so "1" and "2" are the values the editor starts with.
    EXPECT_EQ(fData.Value("SELECT forma_platnosci || '/' || termin FROM documents"), "1/2");
    // A sum over no lines is written as "0.00", not left empty.
    EXPECT_EQ(fData.Value("SELECT suma_brutto FROM documents"), "0.00") << "no lines";
    EXPECT_EQ(Count("documents_zamowienie"), "0");
}

TEST_F(SaveTest, TakenNumberIsRefusedMarkedRedAndThenCorrected)
{
    // The last saved invoice is 0007/2005, but 0008/2005 exists already.
    fData.Exec("INSERT INTO documents (id, numer) VALUES (1, '0008/2005'), (2, '0007/2005')");
    fView->LoadDocuments(); // the list as a start shows it
    Open();
    ASSERT_EQ(Shown("numer"), "0008");
    Choose("fnabywca", "Alfa");
    AddProduct("SR1", "1");
    Press("save");

    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().title, "Kolvex");
    EXPECT_EQ(fAlerts.Last().text, "Juz istnieje faktura o takim numerze!");
    EXPECT_EQ(fAlerts.Last().buttons, (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(kt::IsLive(fEditor));
    EXPECT_EQ(NumberColour(), kRed);
    // The refusal comes before anything is written: still the two inserted invoices and no lines.
    EXPECT_EQ(Count("documents"), "2");
    EXPECT_EQ(Count("documents_zamowienie"), "0");
    EXPECT_EQ(Shown("nabywca"), "Alfa") << "everything typed is kept";
    EXPECT_EQ(Lines().size(), 1u);

    Retype("numer", "0009");
    Press("save");
    // The count is still 1 because the second save raises no alert of its own.
    EXPECT_EQ(fAlerts.Count(), 1u);
    EXPECT_FALSE(kt::IsLive(fEditor));
    EXPECT_EQ(fData.Value("SELECT numer FROM documents WHERE id=3"), "0009/2005");
    EXPECT_EQ(ListedNumbers(), (std::vector<std::string>{"0008/2005", "0007/2005", "0009/2005"}));
}

TEST_F(SaveTest, CorrectedNumberIsDrawnBlackAgain)
{
    // The proposal 0002/A is taken by row 1, which gives the red number this test starts from.
    fData.Exec("INSERT INTO documents (id, numer) VALUES (1, '0002/A'), (2, '0001/A')");
    Open();
    Choose("fnabywca", "Alfa");
    Press("save");
    ASSERT_EQ(NumberColour(), kRed);
    // A refusal for another reason still checks the number: black once it is free.
    Retype("numer", "0003");
    // The number is good now, but the empty series stops the save earlier, so the red must stay:
    // the colour changes only when the number has really been checked.
    Retype("seria", "");
    Press("save");
    EXPECT_EQ(NumberColour(), kRed) << "an empty series is refused before the number check";
    Retype("seria", "A");
    // Makes the insert fail after the number check has passed. A successful save would close the
    // window and leave no field whose colour could be read; this way the check's effect stays
    // visible.
    fData.Exec("CREATE TRIGGER refuse BEFORE INSERT ON documents BEGIN "
               "SELECT RAISE(ABORT, 'no room'); END");
    Press("save");
    EXPECT_EQ(NumberColour(), kBlack);
    EXPECT_TRUE(kt::IsLive(fEditor));
}

TEST_F(SaveTest, StoredInvoiceKeepsItsNumberWithoutAnAlertAndCopiesTheBuyer)
{
    SeedStoredInvoice();
    // A second invoice holding the number that is about to be typed into the first.
    fData.Exec("INSERT INTO documents (id, numer) VALUES (6, '0008/2005')");
    Open("5");
    Retype("numer", "0008"); // another invoice's number: no check for a stored one
    Press("save");

    EXPECT_EQ(fAlerts.Count(), 0u);
    EXPECT_FALSE(kt::IsLive(fEditor));
    // The postal code and the person's name are expected as in the client's record. The total is
    // 9.15 for the screws plus 10.00 for the exempt service.
    EXPECT_EQ(fData.Query(std::string(kHeaderQuery) + " WHERE id=5"),
              (Rows{{"0008/2005", "19.15", "2006-12-25", "2006-12-20", "Radom", "0", "Alfa",
                     "Polna 1", "26-600", "Radom", "222", "Anna Nowak", "3"}}));
    // Exactly two lines for invoice 5: saving without touching them neither doubles nor loses any.
    EXPECT_EQ(fData.Query(kLineQuery),
              (Rows{{"Śruba M6", "7.50", "22", "3", "25.93", "szt.", "2.50", "5"},
                    {"Usługa montażu", "10.00", "zw", "1", "45.21", "usł.", "10.00", "5"}}))
        << "22% is stored as 22";
    EXPECT_EQ(Count("documents"), "2");
}

TEST_F(SaveTest, SavingAStoredInvoiceTwiceLeavesExactlyItsCurrentLines)
{
    SeedStoredInvoice();
    // A line of another invoice. It proves that replacing the lines of invoice 5 is limited to
    // that invoice.
    fData.Exec("INSERT INTO documents_zamowienie (id_document, nazwa) VALUES ('6', 'Obca')");
    Open("5");
    SelectLine(0);
    Press("del");
    Press("save");
    ASSERT_FALSE(kt::IsLive(fEditor));

    // Opened afresh, so the second save starts from what the first one stored.
    Open("5");
    AddProduct("NK", "5");
    Press("save");
    ASSERT_FALSE(kt::IsLive(fEditor));

    // "Obca" is untouched, the removed screw hasn't come back, and the kept service appears once
    // after two saves.
    EXPECT_EQ(fData.Query("SELECT nazwa, id_document FROM documents_zamowienie ORDER BY id"),
              (Rows{{"Obca", "6"}, {"Usługa montażu", "5"}, {"Nakrętka", "5"}}));
    // The total follows the current lines: 10.00 for the exempt service and 2.14 for five nuts
    // with VAT.
    EXPECT_EQ(fData.Value("SELECT suma_brutto FROM documents WHERE id=5"), "12.14");
}

TEST_F(SaveTest, BuyerValuesAreStoredExactly)
{
    struct Case {
        const char* firma;
        const char* imie; // SQL literal
        const char* nazwisko;
        const char* stored;
    };
    // First and last name are joined with a space even if one is missing: an empty first name
    // leaves " Zając", and two NULLs leave a single space and not NULL. The other names hold
    // quotes, SQL and percent signs, which must come through as plain text.
    const Case cases[] = {
        {"Bez Imienia", "''", "'Zając'", " Zając"},
        {"Brak Danych", "NULL", "NULL", " "},
        {"O'Brien\"; DROP TABLE documents; --", "'Seán'", "'O''Brien'", "Seán O'Brien"},
        {"100% Rabatu %s", "'Ala'", "'Ma'", "Ala Ma"},
    };
    int64 row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firma);
        std::string quoted;
        // Doubles apostrophes for the INSERT that creates the client. The editor is given the
        // unquoted name, so what it stores depends on its own handling.
        for (const char* p = c.firma; *p; p++)
            quoted += *p == '\'' ? std::string("''") : std::string(1, *p);
        fData.Exec("INSERT INTO clients (firma, imie, nazwisko) VALUES ('" + quoted + "', " +
                   c.imie + ", " + c.nazwisko + ")");
        Open();
        // Gives each case its own number in series K, so no case can be refused for a taken one.
        Retype("numer", std::to_string(++row));
        Retype("seria", "K");
        Choose("fnabywca", c.firma);
        Press("save");
        ASSERT_FALSE(kt::IsLive(fEditor));
        EXPECT_EQ(fData.Query("SELECT nabywca_nazwa, nabywca_imie FROM documents ORDER BY id "
                              "DESC LIMIT 1"),
                  (Rows{{c.firma, c.stored}}));
    }
    // One invoice for each case. It also shows that the table outlived the name containing DROP
    // TABLE.
    EXPECT_EQ(Count("documents"), std::to_string(row));
}

TEST_F(SaveTest, BuyerThatIsNoLongerAClient)
{
    SeedStoredInvoice();
    // Puts recognisable values into the buyer columns, so that the check below can tell kept ones
    // from emptied ones.
    fData.Exec("UPDATE documents SET nabywca_kod='26-600', nabywca_imie='Anna Nowak' WHERE id=5");
    Open("5");
    // The client disappears after the editor has opened, so only the save can notice it.
    fData.Exec("DELETE FROM clients WHERE firma='Alfa'");
    Press("save");
    EXPECT_EQ(fData.Query("SELECT nabywca_nazwa, nabywca_kod, nabywca_imie FROM documents"),
              (Rows{{"Alfa", "26-600", "Anna Nowak"}}))
        << "a stored invoice keeps its buyer columns";

    Open();
    Retype("seria", "N");
    Choose("fnabywca", "Kowalski i S-ka");
    // The buyer was chosen while it still existed; by the time of the save there is no record left
    // to copy from.
    fData.Exec("DELETE FROM clients");
    Press("save");
    EXPECT_FALSE(kt::IsLive(fEditor));
    // "<NULL>" is how Query shows a NULL. The invoice is found by its number, 0008 following the
    // stored 0007/2005, and the rest of the row is still written, such as the default term "2".
    EXPECT_EQ(fData.Query("SELECT nabywca_nazwa, nabywca_imie, termin FROM documents "
                          "WHERE numer='0008/N'"),
              (Rows{{"<NULL>", "<NULL>", "2"}}))
        << "a new invoice is written without buyer columns";
}

TEST_F(SaveTest, FailedSaveRollsBackSaysWhyAndKeepsTheWindow)
{
    // Refuses only "Nakrętka", the second line added. The header and the first line can be written
    // before the failure, so the empty tables below show a real rollback and not a save that never
    // began.
    fData.Exec("CREATE TRIGGER refuse_line BEFORE INSERT ON documents_zamowienie "
               "WHEN NEW.nazwa = 'Nakrętka' BEGIN SELECT RAISE(ABORT, 'line refused'); END");
    Open();
    Retype("seria", "2024");
    Choose("fnabywca", "Alfa");
    AddProduct("SR1", "1");
    AddProduct("NK", "1");
    // Taken before the save, as a failed one must leave the main list alone too.
    const std::vector<std::string> listed = ListedNumbers();
    Press("save");

    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().title, "Kolvex");
    EXPECT_NE(fAlerts.Last().text.find("line refused"), std::string::npos) << fAlerts.Last().text;
    EXPECT_EQ(fAlerts.Last().buttons, (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(kt::IsLive(fEditor));
    EXPECT_EQ(Count("documents"), "0") << "the header insert is rolled back";
    EXPECT_EQ(Count("documents_zamowienie"), "0");
    EXPECT_EQ(ListedNumbers(), listed);
    EXPECT_EQ(Shown("numer"), "0001");
    EXPECT_EQ(Shown("nabywca"), "Alfa");
    EXPECT_EQ(Lines().size(), 2u);

    // Once the cause is gone the same window saves.
    fData.Exec("DROP TRIGGER refuse_line");
    // The window must not be left in a half-saved state: the retry writes one header and two
    // lines, nothing twice.
    Press("save");
    EXPECT_FALSE(kt::IsLive(fEditor));
    EXPECT_EQ(Count("documents"), "1");
    EXPECT_EQ(Count("documents_zamowienie"), "2");
}

TEST_F(SaveTest, FailedSaveOfAStoredInvoiceKeepsItsStoredRows)
{
    SeedStoredInvoice();
    // Lets an update that sets the total to 0.00 pass and refuses one with a real amount. With the
    // first line removed the invoice comes to 10.00, so writing its total fails and everything
    // changed before it has to be undone.
    fData.Exec("CREATE TRIGGER refuse_total BEFORE UPDATE OF suma_brutto ON documents "
               "WHEN NEW.suma_brutto <> '0.00' BEGIN SELECT RAISE(ABORT, 'total refused'); END");
    Open("5");
    Retype("miejsce", "Kielce");
    SelectLine(0);
    Press("del");
    Press("save");

    EXPECT_TRUE(kt::IsLive(fEditor));
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("total refused"), std::string::npos);
    // Both the retyped place and the old total are back to their stored values, and the line
    // removed in the editor is still in the file.
    EXPECT_EQ(fData.Value("SELECT miejsce_wystawienia || ' ' || suma_brutto FROM documents"),
              "Radom 19.15");
    EXPECT_EQ(Count("documents_zamowienie"), "2");
}

TEST_F(SaveTest, AnInvoiceKsefHasInProductionIsRefusedSayingWhyAndATestOneSaves)
{
    SeedStoredInvoice();
    // Accepted in the test environment: still the user's to change.
    fData.Exec("INSERT INTO ksef_invoices (document_id, environment, status) VALUES (5, 'test', 'accepted')");
    // The same edit that is refused further down, so the environment is the one thing that
    // decides.
    Open("5");
    Retype("miejsce", "Kielce");
    Press("save");
    EXPECT_FALSE(kt::IsLive(fEditor));
    EXPECT_EQ(fAlerts.Count(), 0u);
    EXPECT_EQ(fData.Value("SELECT miejsce_wystawienia FROM documents"), "Kielce");

    // Accepted in production while the editor was open (an editor opened after it is
    // read-only): final, whatever the editor tries.
    Open("5");
    // Added once the editor is open and still editable, so the refusal has to come from a check
    // made while saving.
    fData.Exec("INSERT INTO ksef_invoices (document_id, environment, status) VALUES (5, 'prod', 'accepted')");
    Retype("miejsce", "Radom");
    Press("save");
    EXPECT_TRUE(kt::IsLive(fEditor));
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("Ta faktura została wysłana do KSeF w środowisku produkcyjnym i jest "
                                       "ostateczna: nie można jej zmienić ani usunąć."),
              std::string::npos)
        << fAlerts.Last().text;
    // "Kielce" is from the first, allowed save; the "Radom" typed afterwards didn't reach the
    // file.
    EXPECT_EQ(fData.Value("SELECT miejsce_wystawienia FROM documents"), "Kielce");
    EXPECT_EQ(Count("documents_zamowienie"), "2");
}

TEST_F(SaveTest, StoredInvoiceDeletedMeanwhileIsWrittenAgainUnderItsId)
{
    SeedStoredInvoice();
    Open("5");
    // Header and lines both go, so the whole invoice has to be written from what the editor holds.
    fData.Exec("DELETE FROM documents; DELETE FROM documents_zamowienie");
    Press("save");
    EXPECT_FALSE(kt::IsLive(fEditor));
    // It returns under id 5 with its old number and not under a new one. Lines and KSeF records
    // refer to an invoice by that id.
    EXPECT_EQ(fData.Value("SELECT id || ' ' || numer || ' ' || suma_brutto FROM documents"),
              "5 0007/2005 19.15");
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents_zamowienie WHERE id_document='5'"), "2");
}

TEST_F(SaveTest, CancelWritesNothing)
{
    // A buyer and a line are entered first, so that there is something cancelling could wrongly
    // store.
    Open();
    Choose("fnabywca", "Alfa");
    AddProduct("SR1", "1");
    Press("cancel");
    EXPECT_FALSE(kt::IsLive(fEditor));
    EXPECT_EQ(Count("documents"), "0");
    EXPECT_EQ(Count("documents_zamowienie"), "0");
}

} // namespace
