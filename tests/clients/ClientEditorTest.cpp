// The client editor driven through its real fields and buttons.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "EditorFixture.h"
#include "clients/CClientView.h"
#include "clients/NewClientWindow.h"
#include "platform/columnlist/CLVEasyItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "tests/support/TestSupport.h"

namespace {

using Column = NewClientWindow::Column;
using Texts = std::map<Column, std::string>;

// A client with every required field filled.
const Texts kComplete = {
    {NewClientWindow::kFirma, "Firma A"},     {NewClientWindow::kSymbol, "FA"},
    {NewClientWindow::kNip, "526-587-76-35"}, {NewClientWindow::kUlicaNr, "Długa 5"},
    {NewClientWindow::kMiasto, "Łódź"},       {NewClientWindow::kKod, "90-001"},
};

// SavesANewClientReloadsTheListAndCloses compares the row by position, so this order and the order
// of its expected vector must be changed together.
const char* const kStoredColumns =
    "firma, symbol, ulica_nr, kod, miasto, nip, imie, nazwisko, tel, tel2, email, www";

// The tests go through the real window: Open gives an editor, for a stored client when an id is
// passed, Fill or kt::Type types, and Press pushes a button by its view name. Results are then
// read from three sides: the fields, the list in fView and the database in fData.
class ClientEditorTest : public EditorFixture<CClientView, NewClientWindow> {
protected:
    // Does not empty the fields first. A test that replaces a stored text calls kt::ClearText
    // before it types.
    static void Fill(NewClientWindow* editor, const Texts& texts)
    {
        // A std::map is walked in ascending key order, so the fields are typed in the order of the
        // Column values, not in the order in which the map was written.
        for (const auto& [column, text] : texts)
            kt::Type(editor->Field(column), text);
    }

    // Returns a std::string so that EXPECT_EQ compares the characters and not the addresses of two
    // C strings.
    static std::string Shown(NewClientWindow* editor, Column column)
    {
        return editor->Field(column)->Text();
    }

    // The colour belongs to the text view inside the control. A refused field shows 255, 0, 0
    // there and an unmarked one 0, 0, 0.
    static rgb_color Colour(NewClientWindow* editor, Column column)
    {
        return editor->Field(column)->TextView()->TextColor();
    }

    // The firma column of every list row, in list order.
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (int32 i = 0; i < fView->fList->CountItems(); i++) {
            // The cast is unchecked: it relies on the rows of this list being CLVEasyItem objects.
            auto* row = static_cast<CLVEasyItem*>(fView->fList->ItemAt(i));
            // Column 3 carries the firma text, and is also the sort key used below; column 1
            // carries the client's id.
            names.push_back(row->GetColumnContentText(3));
        }
        return names;
    }

    // The value comes back as text, so callers compare it with "0" or "2", not with a number.
    std::string Count() { return fData.Value("SELECT count(*) FROM clients"); }
};

// Runs one round for each required field, with that field left out and the rest typed. A refusal
// must leave the database empty, keep the typing, mark the one field and put the cursor in it.
TEST_F(ClientEditorTest, EachMissingRequiredFieldRefusesTheSaveNamingIt)
{
    // Needs an entry for every key of kComplete: said.at(missing) throws for a column that is not
    // here.
    const std::map<Column, const char*> said = {
        {NewClientWindow::kFirma, "Pole „Nazwa firmy” nie może być puste."},
        {NewClientWindow::kSymbol, "Pole „Symbol” nie może być puste."},
        {NewClientWindow::kNip, "Pole „NIP” nie może być puste."},
        {NewClientWindow::kUlicaNr, "Pole „Ulica, nr” nie może być puste."},
        {NewClientWindow::kMiasto, "Pole „Miejscowość” nie może być puste."},
        {NewClientWindow::kKod, "Pole „Kod pocztowy” nie może być puste."},
    };
    for (const auto& [missing, unused] : kComplete) {
        SCOPED_TRACE("column " + std::to_string(missing));
        // Without this the count of one alert further down would include the alerts of earlier
        // rounds.
        fAlerts.Clear();
        Texts typed = kComplete;
        typed.erase(missing);
        // An optional field is filled as well, to show that the refusal keeps more than the
        // required texts.
        typed[NewClientWindow::kEmail] = "biuro@firma.pl";
        NewClientWindow* editor = Open();
        Fill(editor, typed);
        Press(editor, "save");

        EXPECT_EQ(Count(), "0");
        ASSERT_TRUE(kt::IsLive(editor)) << "the window stays open";
        for (int c = 0; c < NewClientWindow::kColumnCount; c++) {
            Column column = Column(c);
            // The left-out column is not in the map, so it is expected to be empty, as are the
            // optional fields that were not typed.
            EXPECT_EQ(Shown(editor, column), typed.count(column) ? typed[column] : "");
            // With kNip missing, for example, the red part is 255 for kNip and 0 for every other
            // column.
            EXPECT_EQ(Colour(editor, column), make_color(column == missing ? 255 : 0, 0, 0))
                << "only the empty field is marked";
        }
        // An assertion that ends the test, because the lines below read the last alert and need
        // one to exist.
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_EQ(fAlerts.Last().title, "Kolvex");
        EXPECT_EQ(fAlerts.Last().text, said.at(missing));
        EXPECT_EQ(fAlerts.Last().buttons, std::vector<std::string>{"OK"});
        // The focus is held by the text view within the control, so that is what must be compared,
        // not the control itself.
        EXPECT_EQ(editor->CurrentFocus(), editor->Field(missing)->TextView());
        // The refused editor is still open at this point, and the next round has to begin from a
        // new start.
        Restart();
    }
}

TEST_F(ClientEditorTest, SavesANewClientReloadsTheListAndCloses)
{
    NewClientWindow* editor = Open();
    Fill(editor, kComplete);
    Press(editor, "save");

    EXPECT_FALSE(kt::IsLive(editor));
    auto rows = fData.Query(std::string("SELECT ") + kStoredColumns + " FROM clients");
    ASSERT_EQ(rows.size(), 1u);
    // The values follow kStoredColumns. The last six, from imie to www, were not typed.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Firma A", "FA", "Długa 5", "90-001", "Łódź",
                                                 "526-587-76-35", "", "", "", "", "", ""}))
        << "empty contact fields are stored as empty texts";
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Firma A"});
}

TEST_F(ClientEditorTest, ASaveShowsItsRowAtTheSortedPlaceSelected)
{
    // The ids run against the alphabet (Zeta is 1, Alfa is 2), so a list left in id order would
    // fail the first check on the names.
    fData.Exec("INSERT INTO clients (id, firma, symbol, ulica_nr, kod, miasto, nip) VALUES "
               "(1, 'Zeta', 'Z', 'Polna 1', '00-001', 'Radom', '526-587-76-35'), "
               "(2, 'Alfa', 'A', 'Polna 2', '00-001', 'Radom', '111-222-33-49'), "
               "(3, 'Lipa', 'L', 'Polna 3', '00-001', 'Radom', '725-001-22-32')");
    // The rows were written straight to the database, so the view has to be built again to list
    // them.
    Restart();
    fView->fList->SetSortKey(3);
    fView->fList->SortItems();
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"Alfa", "Lipa", "Zeta"}));

    Texts typed = kComplete;
    typed[NewClientWindow::kFirma] = "Łąka Sp. z o.o.";
    NewClientWindow* editor = Open();
    Fill(editor, typed);
    Press(editor, "save");
    // Ł must sort between L and Z, as in the Polish alphabet. Compared by bytes, Ł (0xC5 0x81 in
    // UTF-8) would come after Zeta.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Alfa", "Lipa", "Łąka Sp. z o.o.", "Zeta"}));
    // Positions count from 0: Alfa 0, Lipa 1, and the new Łąka 2.
    EXPECT_EQ(fView->fList->CurrentSelection(), 2);

    editor = Open("2"); // Alfa becomes Żuraw: its row moves to the end
    kt::ClearText(editor->Field(NewClientWindow::kFirma));
    kt::Type(editor->Field(NewClientWindow::kFirma), "Żuraw");
    Press(editor, "save");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Lipa", "Łąka Sp. z o.o.", "Zeta", "Żuraw"}));
    // The edited row went from position 0 to 3, and the selection must follow it instead of
    // staying at the old position.
    EXPECT_EQ(fView->fList->CurrentSelection(), 3);
    // The position alone would not prove that this is the edited client; its id does.
    EXPECT_STREQ(fView->fList->ItemAt(3)->ColumnText(1), "2");
}

// The duplicate check compares names exactly: "firma a" is saved beside "Firma A", while a second
// "Firma A" is refused.
TEST_F(ClientEditorTest, NamesDifferingInCaseAreDifferentClients)
{
    fData.Exec("INSERT INTO clients (firma, symbol) VALUES ('Firma A', 'A')");
    Texts lower = kComplete;
    lower[NewClientWindow::kFirma] = "firma a";
    NewClientWindow* editor = Open();
    Fill(editor, lower);
    Press(editor, "save");
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(Count(), "2");

    editor = Open();
    Fill(editor, kComplete);
    Press(editor, "save");
    EXPECT_TRUE(kt::IsLive(editor)) << "an exact duplicate is refused";
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(Shown(editor, NewClientWindow::kFirma), "Firma A");
    // The alerts are not cleared between the two saves, so a count of one also shows that the
    // first save raised none.
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text, "Kontrahent o nazwie „Firma A” już istnieje.");
    EXPECT_EQ(Colour(editor, NewClientWindow::kFirma), make_color(255, 0, 0));
}

// The search for a duplicate name must leave out the edited row itself, or no client could be
// saved under its old name, yet it must still find the name in other rows.
TEST_F(ClientEditorTest, EditingKeepsItsOwnNameButCannotTakeAnother)
{
    // Both numbers end in a correct check digit, so they give the save no cause of its own to
    // refuse.
    fData.Exec("INSERT INTO clients (id, firma, symbol, ulica_nr, kod, miasto, nip) VALUES "
               "(1, 'Alfa', 'A', 'Polna 1', '00-001', 'Radom', '1234563218'),"
               "(2, 'Beta', 'B', 'Leśna 2', '00-002', 'Opole', '5213012343')");

    NewClientWindow* editor = Open("1");
    EXPECT_EQ(Shown(editor, NewClientWindow::kUlicaNr), "Polna 1");
    kt::ClearText(editor->Field(NewClientWindow::kMiasto));
    kt::Type(editor->Field(NewClientWindow::kMiasto), "Kielce");
    // The name is still "Alfa", which is already in the table as row 1, the row being edited.
    Press(editor, "save");
    EXPECT_FALSE(kt::IsLive(editor)) << "its own row is no duplicate";
    EXPECT_EQ(fData.Value("SELECT miasto FROM clients WHERE id=1"), "Kielce");
    EXPECT_EQ(fData.Value("SELECT firma FROM clients WHERE id=1"), "Alfa");

    editor = Open("1");
    kt::ClearText(editor->Field(NewClientWindow::kFirma));
    kt::Type(editor->Field(NewClientWindow::kFirma), "Beta");
    Press(editor, "save");
    EXPECT_TRUE(kt::IsLive(editor)) << "renaming onto another client is refused";
    EXPECT_EQ(fData.Value("SELECT firma FROM clients WHERE id=1"), "Alfa");
    // Exactly one alert so far, so the earlier save of the town went through without any.
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text, "Kontrahent o nazwie „Beta” już istnieje.");

    // Renamed again, the client is saved and the marking was not for nothing.
    kt::ClearText(editor->Field(NewClientWindow::kFirma));
    kt::Type(editor->Field(NewClientWindow::kFirma), "Gamma");
    // The same window is used after its refusal: the new name is free, so the red mark left on the
    // field must not block the save.
    Press(editor, "save");
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(fData.Value("SELECT firma FROM clients WHERE id=1"), "Gamma");
}

// One typing trial: `typed` is sent to the field and `kept` is what must remain after its
// character filter and byte limit.
struct LimitCase {
    Column column;
    const char* typed;
    const char* kept;
};

TEST_F(ClientEditorTest, FiltersAndByteLimitsOfTyping)
{
    const std::string town40 = "Łódź" + std::string(33, 'a'); // 7 + 33 bytes
    // Some cases combine both rules. "cz 777/000;005ą" loses "/", ";" and "ą" and gains capitals.
    // "che-123.456.789 mwst1" reaches the 20 byte limit of the field with the T, so the final 1 is
    // dropped.
    const LimitCase cases[] = {
        {NewClientWindow::kMiasto, "Łódź", "Łódź"},
        {NewClientWindow::kNip, "526-587-76-35", "526-587-76-35"},
        // Foreign numbers: capitals (small letters taken as such), digits, "-", "." and " ".
        {NewClientWindow::kNip, "de123456789", "DE123456789"},
        {NewClientWindow::kNip, "ATU12345678", "ATU12345678"},
        {NewClientWindow::kNip, "cz 777/000;005ą", "CZ 777000005"},
        {NewClientWindow::kNip, "che-123.456.789 mwst1", "CHE-123.456.789 MWST"},
        {NewClientWindow::kKod, "00-9501", "00-950"},
        {NewClientWindow::kTel, "(42) 123-45-67x89", "(42) 123-45-6789"},
        {NewClientWindow::kTel2, "+48 600ś", "+48 600"},
        {NewClientWindow::kSymbol, "ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRST"},
        {NewClientWindow::kImie, "Żaneta", "Żaneta"},
    };
    NewClientWindow* editor = Open();
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // One editor serves all the cases and kNip occurs several times, so the text of the
        // previous case must go first.
        kt::ClearText(editor->Field(c.column));
        kt::Type(editor->Field(c.column), c.typed);
        EXPECT_EQ(Shown(editor, c.column), c.kept);
    }

    BTextControl* town = editor->Field(NewClientWindow::kMiasto);
    kt::ClearText(town);
    // The field is full after town40, so the two extra letters are bytes 41 and 42 and must be
    // refused.
    kt::Type(town, town40 + "ab");
    // The kept text is 37 characters long but 40 bytes, since Ł, ó and ź take two bytes each. A
    // limit counted in characters would have let the extra letters in.
    EXPECT_EQ(Shown(editor, NewClientWindow::kMiasto), town40) << "40 bytes, not characters";
    EXPECT_EQ(town->TextView()->TextLength(), 40);
}

// An apostrophe would end a quoted SQL text early, and %s or %d would be replaced if a text were
// used as a printf format. The texts must pass unchanged through saving, listing, reopening and
// the duplicate check.
TEST_F(ClientEditorTest, ApostrophesAndPercentSignsComeBackUnchanged)
{
    Texts typed = kComplete;
    typed[NewClientWindow::kFirma] = "Bar 'Pod Różą' 100%";
    typed[NewClientWindow::kUlicaNr] = "O'Connora %s %d 5";
    typed[NewClientWindow::kNazwisko] = "D'Arc";
    typed[NewClientWindow::kWww] = "http://x.pl/?q=50%25'--";
    NewClientWindow* editor = Open();
    Fill(editor, typed);
    Press(editor, "save");
    ASSERT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(fData.Value("SELECT firma FROM clients"), "Bar 'Pod Różą' 100%");
    EXPECT_EQ(fData.Value("SELECT www FROM clients"), "http://x.pl/?q=50%25'--");
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Bar 'Pod Różą' 100%"});

    std::string id = fData.Value("SELECT id FROM clients");
    // Opens the stored row again, so that the loop below compares what was read back from the
    // database with what was typed.
    editor = Open(id.c_str());
    for (const auto& [column, text] : typed)
        EXPECT_EQ(Shown(editor, column), text);

    // The same name again is still found as a duplicate.
    NewClientWindow* second = nullptr;
    kt::CloseWindow(editor);
    kt::RunUntilIdle();
    second = Open();
    Fill(second, typed);
    // The name with its apostrophes and percent sign must also match in the duplicate search, not
    // just in the insert.
    Press(second, "save");
    EXPECT_TRUE(kt::IsLive(second));
    EXPECT_EQ(Count(), "1");
}

TEST_F(ClientEditorTest, OpensStoredTextsAndEmptyForNullOrUnknownRows)
{
    // The symbol is stored as NULL and www is not given a value; both must show as empty fields.
    fData.Exec("INSERT INTO clients (id, firma, symbol, ulica_nr, kod, miasto, nip, tel) VALUES "
               "(7, 'Gamma', NULL, 'Krótka 3', '11-111', 'Gdańsk', '333', '(58) 1')");
    NewClientWindow* editor = Open("7");
    EXPECT_EQ(Shown(editor, NewClientWindow::kFirma), "Gamma");
    EXPECT_EQ(Shown(editor, NewClientWindow::kSymbol), "");
    EXPECT_EQ(Shown(editor, NewClientWindow::kTel), "(58) 1");
    EXPECT_EQ(Shown(editor, NewClientWindow::kWww), "");
    Restart();

    // No row has the id 99. The editor still opens, with every field empty.
    editor = Open("99");
    for (int c = 0; c < NewClientWindow::kColumnCount; c++)
        EXPECT_EQ(Shown(editor, Column(c)), "");
}

TEST_F(ClientEditorTest, AFailedInsertIsSaidAndKeepsTheTyping)
{
    // RAISE(ABORT) makes SQLite fail the INSERT and return this text as the error message, which
    // gives the test a failure it can switch on and off.
    fData.Exec("CREATE TRIGGER refuse BEFORE INSERT ON clients "
               "BEGIN SELECT RAISE(ABORT, 'brak miejsca na dysku'); END");
    NewClientWindow* editor = Open();
    Fill(editor, kComplete);
    Press(editor, "save");

    ASSERT_TRUE(kt::IsLive(editor));
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().title, "Kolvex");
    // Looks for the database's message inside the alert, so the words around it are left open.
    EXPECT_NE(fAlerts.Last().text.find("brak miejsca na dysku"), std::string::npos)
        << fAlerts.Last().text;
    EXPECT_EQ(fAlerts.Last().buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(Count(), "0");
    for (const auto& [column, text] : kComplete)
        EXPECT_EQ(Shown(editor, column), text);

    // Once the cause is gone the same typing saves.
    fData.Exec("DROP TRIGGER refuse");
    // Pressed in the same window without typing again: the failed attempt must have left the
    // editor able to save.
    Press(editor, "save");
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Firma A"});
}

TEST_F(ClientEditorTest, AFailedUpdateChangesNothingAndKeepsTheList)
{
    fData.Exec("INSERT INTO clients (id, firma, symbol, ulica_nr, kod, miasto, nip) VALUES "
               "(1, 'Alfa', 'A', 'Polna 1', '00-001', 'Radom', '1234563218')");
    Restart(); // the list now shows Alfa
    // Created after the row is in place. It fires on UPDATE, so the test also depends on an
    // existing client being saved by an UPDATE of the clients table.
    fData.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON clients "
               "BEGIN SELECT RAISE(ABORT, 'zablokowane'); END");
    NewClientWindow* editor = Open("1");
    kt::ClearText(editor->Field(NewClientWindow::kFirma));
    kt::Type(editor->Field(NewClientWindow::kFirma), "Omega");
    Press(editor, "save");

    EXPECT_TRUE(kt::IsLive(editor));
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("zablokowane"), std::string::npos);
    EXPECT_EQ(fData.Value("SELECT firma FROM clients WHERE id=1"), "Alfa");
    // The list must go on showing what is stored, while the editor, checked next, keeps the
    // unsaved "Omega".
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Alfa"});
    EXPECT_EQ(Shown(editor, NewClientWindow::kFirma), "Omega");
}

// An SQL UPDATE that matches no row is not an error, so a save relying on it alone would lose the
// client without a word. The editor must store the row again from the texts it holds.
TEST_F(ClientEditorTest, SavingAClientDeletedMeanwhileStoresItAgain)
{
    fData.Exec("INSERT INTO clients (id, firma, symbol, ulica_nr, kod, miasto, nip) VALUES "
               "(1, 'Alfa', 'A', 'Polna 1', '00-001', 'Radom', '1234563218')");
    NewClientWindow* editor = Open("1");
    fData.Exec("DELETE FROM clients");
    Press(editor, "save");
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(Count(), "1");
    // Looked up by name, so the test does not demand that the client gets its old id back.
    EXPECT_EQ(fData.Value("SELECT miasto FROM clients WHERE firma='Alfa'"), "Radom");
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Alfa"});
}

TEST_F(ClientEditorTest, CancelAndCloseBoxDiscardTheTyping)
{
    NewClientWindow* editor = Open();
    Fill(editor, kComplete);
    Press(editor, "cancel");
    EXPECT_FALSE(kt::IsLive(editor));

    editor = Open();
    Fill(editor, kComplete);
    // The second way out: the window is closed without any of its buttons. The single count at the
    // end covers both ways.
    kt::CloseWindow(editor);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(Count(), "0");
}

TEST_F(ClientEditorTest, WindowIsCentredOnTheMainFrame)
{
    NewClientWindow* editor = Open();
    // 30 higher than the description's 350: "Dane firmy" holds the country and the
    // private person's mark.
    EXPECT_EQ(editor->Frame(), BRect(125, 100, 625, 480));
    EXPECT_STREQ(editor->Title(), "Dane kontrahenta");
    EXPECT_EQ(editor->Type(), B_FLOATING_WINDOW);
    EXPECT_TRUE(editor->Flags() & B_NOT_RESIZABLE);
    EXPECT_TRUE(editor->Flags() & B_NOT_ZOOMABLE);
    // The lookup goes by the name of a view inside the window, not by the title, so renaming that
    // view breaks it.
    EXPECT_NE(kt::WindowWithView("newclientdraw"), nullptr);
}

// The expected look of one field. The frame is in the coordinates of the box that holds the field,
// so fields of different boxes may have equal frames.
struct FieldLayout {
    Column column;
    const char* box;
    const char* label;
    const char* name;
    BRect frame;
    // The text whose width sets where the input part begins. It can differ from the label: kSymbol
    // uses the wider "Nazwa firmy:   ", so its input lines up with that of kFirma above it.
    const char* dividerText;
    int32 maxBytes;
};

TEST_F(ClientEditorTest, FieldsSitInTheirBoxesWithTheirLabelsAndLimits)
{
    using C = NewClientWindow;
    const FieldLayout layout[] = {
        {C::kFirma, "Dane firmy", "Nazwa firmy: ", "nazwa", BRect(10, 20, 470, 40),
         "Nazwa firmy:   ", 100},
        {C::kSymbol, "Dane firmy", "Symbol: ", "", BRect(10, 50, 280, 70), "Nazwa firmy:   ",
         20},
        {C::kNip, "Dane firmy", "NIP: ", "nip", BRect(300, 50, 470, 70), "NIP:  ", 20},
        {C::kUlicaNr, "Adres", "Ulica, nr: ", "ulica", BRect(10, 20, 470, 40), "Miejscowosc:  ",
         80},
        {C::kMiasto, "Adres", "Miejscowość:", "miasto", BRect(10, 50, 260, 70), "Miejscowosc:  ",
         40},
        {C::kKod, "Adres", "Kod pocztowy: ", "kod", BRect(280, 50, 470, 70), "Kod pocztowy:  ",
         6},
        {C::kImie, "Kontakt", "Imie: ", "imie", BRect(10, 20, 230, 40), "Telefon:  ", 20},
        {C::kNazwisko, "Kontakt", "Nazwisko: ", "nazwisko", BRect(245, 20, 470, 40),
         "Nazwisko:   ", 30},
        {C::kTel, "Kontakt", "Telefon: ", "telefon", BRect(10, 50, 230, 70), "Telefon:  ", 20},
        {C::kTel2, "Kontakt", "Tel. kom: ", "telkom", BRect(250, 50, 470, 70), "Tel. kom.:   ",
         20},
        {C::kEmail, "Kontakt", "E-mail: ", "email", BRect(10, 80, 230, 100), "E-mail:    ", 60},
        {C::kWww, "Kontakt", "WWW: ", "www", BRect(250, 80, 470, 100), "WWW:     ", 100},
    };
    NewClientWindow* editor = Open();
    for (const FieldLayout& f : layout) {
        SCOPED_TRACE(f.label);
        BTextControl* control = editor->Field(f.column);
        EXPECT_STREQ(control->Label(), f.label);
        EXPECT_STREQ(control->Name(), f.name);
        EXPECT_EQ(control->Frame(), f.frame);
        // The width is measured with the current plain font instead of being a fixed number, so
        // the check holds for whatever font the machine has.
        EXPECT_FLOAT_EQ(control->Divider(), be_plain_font->StringWidth(f.dividerText));
        EXPECT_EQ(control->TextView()->MaxBytes(), f.maxBytes);
        auto* box = dynamic_cast<BBox*>(control->Parent());
        // Ends the test when the parent is no BBox, since the next line reads its label.
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->Label(), f.box);
    }
    BButton* save = kt::Find<BButton>(editor, "save");
    BButton* cancel = kt::Find<BButton>(editor, "cancel");
    ASSERT_TRUE(save && cancel);
    EXPECT_STREQ(save->Label(), "Zapisz");
    EXPECT_STREQ(cancel->Label(), "Anuluj");
    EXPECT_EQ(save->Frame().left, 270);
    EXPECT_EQ(cancel->Frame().left, 120);
    EXPECT_EQ(editor->CountryField()->Frame(), BRect(10, 80, 280, 100));
    EXPECT_STREQ(editor->CountryField()->Label(), "Kraj: ");
    EXPECT_EQ(editor->PrivateBox()->Frame(), BRect(300, 80, 470, 100));
    EXPECT_STREQ(editor->PrivateBox()->Label(), "Osoba prywatna (bez NIP)");
    // The casts give both list entries the one type BView*, without which the loop's list could
    // not be deduced.
    for (BView* view : {static_cast<BView*>(editor->CountryField()), static_cast<BView*>(editor->PrivateBox())})
        EXPECT_STREQ(dynamic_cast<BBox*>(view->Parent())->Label(), "Dane firmy");
}

// The NIP field is read for the country chosen, as FA(3) will read it: a refusal says why
// and what to do, and stores nothing.
TEST_F(ClientEditorTest, TheNumberMustBeOneOfTheChosenCountry)
{
    struct Case {
        const char* nip;
        const char* country;
        bool privatePerson;
        const char* said; // "" when it is stored
    };
    // A Polish NIP weights its first nine digits by 6, 5, 7, 2, 3, 4, 5, 6, 7, and the sum modulo
    // 11 is the last digit. For 526-587-76-35 the sum is 236, which leaves 5, so it is stored and
    // the same number ending in 6 is refused.
    const Case cases[] = {
        {"526-587-76-35", "Polska", false, ""},
        {"PL 5265877635", "Polska", false, ""},
        {"526-587-76-36", "Polska", false,
         "NIP „526-587-76-36” jest nieprawidłowy: polski NIP to 10 cyfr, z których ostatnia jest cyfrą kontrolną "
         "pozostałych. Dla kontrahenta z innego kraju wybierz jego kraj, a dla osoby prywatnej zaznacz „Osoba "
         "prywatna (bez NIP)”."},
        // What consumers were once entered with is no NIP of a firm.
        {"BRAK", "Polska", false, "NIP „BRAK” jest nieprawidłowy"},
        {"PESEL 85010112345", "Polska", false, "NIP „PESEL 85010112345” jest nieprawidłowy"},
        {"BRAK", "Polska", true, ""},
        {"DE123456789", "Polska", false,
         "Numer „DE123456789” zaczyna się od przedrostka kraju Niemcy (DE), a kraj kontrahenta to Polska. Wybierz "
         "właściwy kraj albo wpisz numer z przedrostkiem PL."},
        {"DE123456789", "Francja", false, "a kraj kontrahenta to Francja. Wybierz właściwy kraj albo wpisz numer z "
                                          "przedrostkiem FR."},
        {"EL123456789", "Grecja", false, ""},
        {"123456789", "Grecja", false, ""},
        {"GR123456789", "Niemcy", false, "przedrostka kraju Grecja (EL), a kraj kontrahenta to Niemcy"},
        {"1234567890123", "Niemcy", false,
         "Numer „1234567890123” nie jest numerem VAT UE (kraj: Niemcy): po przedrostku DE może mieć do 12 cyfr "
         "i wielkich liter."},
        {"12-3456789", "Stany Zjednoczone Ameryki", false, ""},
        {"CHE-123.456.789 MWST", "Szwajcaria", false, ""},
        {"PL5265877635", "Szwajcaria", false, "przedrostka kraju Polska (PL), a kraj kontrahenta to Szwajcaria"},
    };
    // The number of clients saved so far. It gives the expected row count and also goes into each
    // client's name.
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nip) + " " + c.country);
        fAlerts.Clear();
        NewClientWindow* editor = Open();
        Texts texts = kComplete;
        // The country and number make each saved name different, so no case is refused as a
        // duplicate name instead of for its number.
        texts[NewClientWindow::kFirma] = "Firma " + std::to_string(stored) + c.nip + c.country;
        texts[NewClientWindow::kNip] = c.nip;
        Fill(editor, texts);
        // The item is found by its label, so the country names in the table must match the menu's
        // spelling.
        kt::Choose(editor->CountryField()->Menu()->FindItem(c.country));
        if (c.privatePerson)
            kt::Click(editor->PrivateBox());
        Press(editor, "save");
        if (*c.said == '\0') {
            EXPECT_FALSE(kt::IsLive(editor)) << (fAlerts.Count() ? fAlerts.Last().text : "");
            // Raised before it is compared: after the first stored case the table must hold 1 row.
            EXPECT_EQ(Count(), std::to_string(++stored));
            continue;
        }
        ASSERT_EQ(fAlerts.Count(), 1u);
        // A case may give just the part of the message that matters. GR123456789 with Niemcy, for
        // instance, checks that the prefix GR is recognised as Greece and reported as EL.
        EXPECT_NE(fAlerts.Last().text.find(c.said), std::string::npos) << fAlerts.Last().text;
        EXPECT_EQ(Colour(editor, NewClientWindow::kNip), make_color(255, 0, 0));
        EXPECT_TRUE(kt::IsLive(editor));
        // A refusal must leave the count where the last successful save put it.
        EXPECT_EQ(Count(), std::to_string(stored));
        // The refused editor stays open by design, so it is closed here before the next case opens
        // its own.
        kt::CloseWindow(editor);
        kt::RunUntilIdle();
    }
}

// A new client is a Polish firm; a stored one opens with its country and mark, and keeps
// them as changed; a client from before the country was kept opens as Polish.
TEST_F(ClientEditorTest, CountryAndPrivateMarkAreStoredAndShownAgain)
{
    NewClientWindow* editor = Open();
    EXPECT_EQ(editor->CountryField()->Menu()->ItemAt(0)->Label(), std::string("Polska"));
    EXPECT_EQ(editor->Country(), "PL");
    EXPECT_FALSE(kt::IsChecked(editor->PrivateBox()));
    Texts texts = kComplete;
    // The number may stay empty here because the client is marked as a private person below; for a
    // firm the empty field would refuse the save.
    texts[NewClientWindow::kNip] = "";
    Fill(editor, texts);
    kt::Choose(editor->CountryField()->Menu()->FindItem("Austria"));
    kt::Click(editor->PrivateBox());
    Press(editor, "save");
    ASSERT_FALSE(kt::IsLive(editor)) << (fAlerts.Count() ? fAlerts.Last().text : "");
    const std::string id = fData.Value("SELECT id FROM clients");
    // The SQL operator || joins the two columns into one text: country AT and mark 1 give "AT1".
    EXPECT_EQ(fData.Value("SELECT country || private_person FROM client_buyer WHERE client_id=" + id), "AT1");

    editor = Open(id.c_str());
    EXPECT_EQ(std::string(editor->CountryField()->ButtonLabel()), "Austria");
    EXPECT_TRUE(kt::IsChecked(editor->PrivateBox()));
    kt::Choose(editor->CountryField()->Menu()->FindItem("Polska"));
    // The box opened ticked from the stored mark, so this click clears it and the client becomes a
    // firm again.
    kt::Click(editor->PrivateBox());
    // Needs no clearing first, as the client was stored with an empty number.
    kt::Type(editor->Field(NewClientWindow::kNip), "5265877635");
    Press(editor, "save");
    ASSERT_FALSE(kt::IsLive(editor));
    // Poland and no private mark are what an editor assumes without a client_buyer row, so going
    // back to them must remove the row written earlier.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM client_buyer"), "0") << "a Polish firm keeps no row";

    // Written without a client_buyer row. The DE prefix in its number must not make the editor
    // guess Germany.
    fData.Exec("INSERT INTO clients (id, firma, symbol, ulica_nr, kod, miasto, nip) VALUES "
               "(9, 'Stary', 'S', 'Polna 1', '00-001', 'Radom', 'DE123456789')");
    editor = Open("9");
    EXPECT_EQ(editor->Country(), "PL");
    EXPECT_FALSE(kt::IsChecked(editor->PrivateBox()));
}

} // namespace
