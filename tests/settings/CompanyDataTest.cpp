// The company data window driven through its real fields and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DataSandbox.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "settings/PreferencesFirma.h"
#include "store/dbSQL.h"
#include "tests/support/TestSupport.h"

namespace {

using P = PreferencesFirma;

// The window is placed by the right and bottom edges of this frame, not by its width and height:
// 750 / 2 = 375 and 580 / 2 = 290 are the centre of the 500 by 380 frame expected below.
const BRect kMainFrame(10, 30, 750, 580);

// Every field with its column and a value that only it holds.
struct FieldCase {
    P::Value value;
    // Pasted into SQL as it stands, so it must be a plain column name.
    const char* column;
    // Serves both as the input and as the expected result, so it must pass the field's character
    // filter and length limit unchanged.
    const char* typed;
};

// The order must match kAllColumns, because saved rows are compared by position. No two values are
// equal, so two swapped columns show up as a difference. The NIP needs a right check digit for the
// save to accept it: 725-000-11-2 gives a weighted sum of 112, and 112 mod 11 is 2.
const FieldCase kDistinct[] = {
    {P::kFirma, "firma", "Żółty Młyn Sp. z o.o."},
    {P::kUlicaNr, "ulica_nr", "ul. Długa 5/7"},
    {P::kKod, "kod", "90-001"},
    {P::kMiasto, "miasto", "Łódź"},
    {P::kNip, "nip", "725-000-11-22"},
    {P::kImie, "imie", "Józef"},
    {P::kNazwisko, "nazwisko", "Gęślą-Jaźń"},
    {P::kBank, "bank", "Bank Śląski"},
    {P::kNrKonta, "nr_konta", "11 2222 3333"},
    {P::kNrKonta2, "nr_konta2", "44 5555 6666"},
    {P::kMWystawienia, "m_wystawienia", "Zgierz"},
    {P::kTel, "tel", "(42) 123-45-67"},
};

// Same order as kDistinct; a column added to one must be added at the same place in the other.
const char* const kAllColumns = "firma, ulica_nr, kod, miasto, nip, imie, nazwisko, bank, "
                                "nr_konta, nr_konta2, m_wystawienia, tel";

// Tests act on the window through its fields and buttons but check the result with direct SQL on
// the sandbox. A mistake shared by the window's reading and writing therefore cannot hide itself.
class CompanyDataTest : public kt::GuiTest {
protected:
    // The tests never delete the returned window; saving or cancelling closes it. After either,
    // check kt::IsLive before touching the pointer again.
    P* Open()
    {
        auto* window = new P();
        window->Show(kMainFrame);
        kt::RunUntilIdle();
        return window;
    }

    // Clearing first makes the text replace the stored value instead of adding to it. The text
    // goes in as typing, so the filters and limits of the field apply.
    static void Retype(P* window, P::Value value, const std::string& text)
    {
        kt::ClearText(window->Field(value));
        kt::Type(window->Field(value), text);
    }

    // The click is handled by the message loop, so the loop has to run dry before the outcome can
    // be checked. The window may be gone when this returns.
    static void Press(P* window, const char* button)
    {
        kt::Click(kt::Find<BButton>(window, button));
        kt::RunUntilIdle();
    }

    // Fills the row without the window, so that loading can be tested apart from saving. Values
    // are put between single quotes without escaping, so kDistinct must not contain an apostrophe.
    void StoreDistinctValues()
    {
        std::string update = "UPDATE config SET ";
        for (const FieldCase& c : kDistinct)
            update += std::string(c.column) + "='" + c.typed + "',";
        // Each pass leaves a trailing comma; the last one becomes the space before WHERE, as in
        // "tel='(42) 123-45-67' WHERE id=1".
        update.back() = ' ';
        fData.Exec(update + "WHERE id=1");
    }

    // An empty vector means there is no row with id 1, which differs from a row of twelve empty
    // texts.
    std::vector<std::string> StoredRow()
    {
        auto rows = fData.Query(std::string("SELECT ") + kAllColumns + " FROM config WHERE id=1");
        return rows.empty() ? std::vector<std::string>() : rows[0];
    }

    // Declared first, so the data file is in place before the alert responder is built and
    // outlives it.
    DataSandbox fData;
    kt::AlertResponder fAlerts;
};

TEST_F(CompanyDataTest, WindowFrameTitleAndPlacement)
{
    P* window = Open();
    EXPECT_STREQ(window->Title(), "Ustawienia");
    EXPECT_EQ(window->Type(), B_FLOATING_WINDOW);
    // The mask leaves other window flags free to change; only these two must be set.
    EXPECT_EQ(window->Flags() & (B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
              uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE));
    // trunc(750 / 2) - 250, trunc(580 / 2) - 175
    // 30 higher than the description's 350: "Dane firmy" holds "Metoda kasowa".
    EXPECT_EQ(window->Frame(), BRect(125, 100, 625, 480));
    EXPECT_NE(window->FindView("preffirmadraw"), nullptr);
}

struct LayoutCase {
    P::Value value;
    const char* name;
    const char* label;
    // Relative to the enclosing box, not to the window, which is why the company name and the bank
    // name can have the same frame.
    BRect frame;
    const char* box;
    // The text whose width sets the divider, not the visible label. It can differ from it in
    // padding and letters, as "Miejscowosc:" does from "Miejscowość:".
    const char* dividerText;
};

TEST_F(CompanyDataTest, FieldsSitInTheirBoxesWithTheirLabels)
{
    // All three bank fields measure the same text, so their inputs start at the same x. Both
    // account fields are named "n_konta", so a lookup by name could not tell them apart; the loop
    // goes through Field() instead.
    const LayoutCase cases[] = {
        {P::kFirma, "nazwa", "Nazwa firmy: ", BRect(20, 20, 460, 40), "Dane firmy",
         "Nazwa firmy:      "},
        {P::kUlicaNr, "ulica", "Ulica, nr: ", BRect(20, 50, 230, 70), "Dane firmy",
         "Ulica, nr:   "},
        {P::kMiasto, "miasto", "Miejscowość:", BRect(245, 50, 460, 70), "Dane firmy",
         "Miejscowosc:    "},
        {P::kKod, "kod", "Kod pocztowy: ", BRect(20, 80, 230, 100), "Dane firmy",
         "Kod pocztowy:     "},
        {P::kNip, "nip", "NIP: ", BRect(245, 80, 460, 100), "Dane firmy", "NIP:    "},
        {P::kImie, "imie", "Imię: ", BRect(20, 110, 230, 130), "Dane firmy", "Imie:    "},
        {P::kNazwisko, "nazwisko", "Nazwisko: ", BRect(245, 110, 460, 130), "Dane firmy",
         "Nazwisko:   "},
        {P::kTel, "tel", "Telefon: ", BRect(20, 140, 230, 160), "Dane firmy", "Telefon:    "},
        {P::kMWystawienia, "wystawienie", "Miejsce wystawienia: ", BRect(245, 140, 460, 160),
         "Dane firmy", "Miejsce wystawienia:  "},
        {P::kBank, "bank", "Nazwa banku: ", BRect(20, 20, 460, 40), "Bank",
         "Nazwa banku:         "},
        {P::kNrKonta, "n_konta", "Numer rachunku 1: ", BRect(20, 60, 460, 80), "Bank",
         "Nazwa banku:         "},
        {P::kNrKonta2, "n_konta", "Numer rachunku 2: ", BRect(20, 90, 460, 110), "Bank",
         "Nazwa banku:         "},
    };
    P* window = Open();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        BTextControl* field = window->Field(c.value);
        ASSERT_NE(field, nullptr);
        EXPECT_STREQ(field->Name(), c.name);
        EXPECT_STREQ(field->Label(), c.label);
        EXPECT_EQ(field->Frame(), c.frame);
        // Measured at run time because the width depends on the installed plain font.
        EXPECT_FLOAT_EQ(field->Divider(), be_plain_font->StringWidth(c.dividerText));
        // The cast gives null when the parent is some other kind of view, so the ASSERT must come
        // before the label is read.
        auto* box = dynamic_cast<BBox*>(field->Parent());
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->Label(), c.box);
    }
    // These two casts are used unchecked because the loop above has already shown that each field
    // sits in a BBox.
    auto* company = dynamic_cast<BBox*>(window->Field(P::kFirma)->Parent());
    auto* bank = dynamic_cast<BBox*>(window->Field(P::kBank)->Parent());
    EXPECT_EQ(company->Frame(), BRect(10, 10, 490, 210));
    EXPECT_EQ(bank->Frame(), BRect(10, 220, 490, 340));
    EXPECT_EQ(company->Border(), B_FANCY_BORDER);

    auto* save = kt::Find<BButton>(window, "save");
    auto* cancel = kt::Find<BButton>(window, "cancel");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_STREQ(save->Label(), "Zapisz");
    EXPECT_STREQ(cancel->Label(), "Anuluj");
    EXPECT_EQ(save->Frame(), BRect(270, 350, 370, 350));
    EXPECT_EQ(cancel->Frame(), BRect(120, 350, 220, 350));
    // Also in box coordinates: the box is 200 high, so the check box ends 10 above its bottom edge
    // and starts 10 below the phone field.
    EXPECT_EQ(window->CashAccountingBox()->Frame(), BRect(20, 170, 460, 190));
    EXPECT_STREQ(window->CashAccountingBox()->Label(), "Metoda kasowa");
    EXPECT_EQ(window->CashAccountingBox()->Parent(), company);
    // Multi-character literals have type int, hence the cast to match the unsigned command.
    EXPECT_EQ(save->Command(), uint32('savc'));
    EXPECT_EQ(cancel->Command(), uint32('quit'));
}

TEST_F(CompanyDataTest, FieldsStartWithTheStoredValues)
{
    StoreDistinctValues();
    P* window = Open();
    for (const FieldCase& c : kDistinct)
        EXPECT_EQ(kt::Text(window->Field(c.value)), c.typed) << c.column;
}

// The opposite direction to the previous test: values go in by typing and are read back by SQL, so
// a field bound to the wrong column fails in at least one of the two.
TEST_F(CompanyDataTest, EachFieldIsSavedIntoItsOwnColumnAndTheWindowCloses)
{
    P* window = Open();
    for (const FieldCase& c : kDistinct)
        Retype(window, c.value, c.typed);
    Press(window, "save");

    EXPECT_FALSE(kt::IsLive(window));
    std::vector<std::string> expected;
    for (const FieldCase& c : kDistinct)
        expected.push_back(c.typed);
    EXPECT_EQ(StoredRow(), expected);
    // The save must update the existing row, not add a second one.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM config"), "1");
    EXPECT_EQ(fAlerts.Count(), 0u);
}

TEST_F(CompanyDataTest, SavingUnchangedFieldsRewritesTheSameValues)
{
    StoreDistinctValues();
    const std::vector<std::string> before = StoredRow();
    // The trigger is made after the row is filled, so only the window's own save is counted. It
    // fires once per updated row and statement: a save that wrote the twelve columns one by one
    // would leave 12 rows here, and one that skipped unchanged data would leave none.
    fData.Exec("CREATE TABLE rewrites (firma TEXT, nr_konta TEXT);"
               "CREATE TRIGGER counted AFTER UPDATE ON config BEGIN "
               "INSERT INTO rewrites VALUES (NEW.firma, NEW.nr_konta); END");
    P* window = Open();
    Press(window, "save");

    EXPECT_FALSE(kt::IsLive(window));
    EXPECT_EQ(StoredRow(), before);
    auto rewrites = fData.Query("SELECT firma, nr_konta FROM rewrites");
    ASSERT_EQ(rewrites.size(), 1u) << "one update of the row";
    EXPECT_EQ(rewrites[0], (std::vector<std::string>{"Żółty Młyn Sp. z o.o.", "11 2222 3333"}));
}

TEST_F(CompanyDataTest, EmptyFieldsAreStoredAsEmptyTextsNotNull)
{
    // Covers two ways to an empty field: firma and bank are NULL and never touched, while tel has
    // a value that the user deletes.
    fData.Exec("UPDATE config SET firma=NULL, bank=NULL, tel='12' WHERE id=1");
    P* window = Open();
    EXPECT_EQ(kt::Text(window->Field(P::kFirma)), "") << "NULL shows as an empty field";
    kt::ClearText(window->Field(P::kTel));
    Press(window, "save");

    for (const char* column : {"firma", "bank", "tel"}) {
        // typeof tells an empty text from NULL, which reading the value alone might not.
        EXPECT_EQ(fData.Value(std::string("SELECT typeof(") + column + ") FROM config"), "text")
            << column;
        EXPECT_EQ(fData.Value(std::string("SELECT ") + column + " FROM config"), "") << column;
    }
}

TEST_F(CompanyDataTest, QuotesAndPercentSignsRoundTrip)
{
    // The apostrophes and the ending ';-- would break out of an SQL literal if pasted in
    // unescaped, and the percent sign would upset a printf-style format.
    const std::string name = "Bar \"Pod Kogutem\" O'Brien's 100% ';--";
    P* window = Open();
    Retype(window, P::kFirma, name);
    Press(window, "save");
    ASSERT_FALSE(kt::IsLive(window));
    EXPECT_EQ(fData.Value("SELECT firma FROM config WHERE id=1"), name);
    EXPECT_EQ(fData.Value("SELECT count(*) FROM config"), "1");

    // A second window proves that loading brings the text back unchanged as well.
    P* again = Open();
    EXPECT_EQ(kt::Text(again->Field(P::kFirma)), name);
}

struct TypingCase {
    P::Value value;
    std::string typed;
    // What the field holds afterwards: refused characters are dropped one by one and typing goes
    // on after them.
    std::string kept;
};

TEST_F(CompanyDataTest, RestrictedFieldsRefuseOtherCharactersAndStopAtTheirLimit)
{
    // For "9ą0-ż0ł1" the three Polish letters fall out and 90-01 remains. The 42 for accounts is
    // 34 characters in groups of four, which need 8 spaces. Limits count bytes: eleven Ż are 22
    // bytes and only ten, 20 bytes, stay. After 49 letters a, the two-byte ą would reach 51, so it
    // is refused whole instead of being cut in half.
    const TypingCase cases[] = {
        {P::kKod, "9ą0-ż0ł1", "90-01"},
        {P::kKod, "90-0011", "90-001"},
        {P::kNip, "725 Ó00-11-22", "72500-11-22"},
        {P::kNip, "725-000-11-223", "725-000-11-22"},
        {P::kNrKonta, "11 2222 ę3333", "11 2222 3333"},
        // An IBAN keeps its letters, in capitals; 42 bytes hold the longest in groups.
        {P::kNrKonta, "de89 3704-Ł0044", "DE89 3704-0044"},
        {P::kNrKonta2, std::string(45, '1'), std::string(42, '1')},
        {P::kTel, "(42) 12ś3-45/67", "(42) 123-4567"},
        {P::kTel, "123456789012345678901", "12345678901234567890"},
        {P::kTel, "+48 12 411-22-33", "+48 12 411-22-33"},
        // Free fields keep Polish letters, counting their two bytes.
        {P::kMiasto, "Łódź", "Łódź"},
        {P::kImie, "ŻŻŻŻŻŻŻŻŻŻŻ", "ŻŻŻŻŻŻŻŻŻŻ"},
        {P::kMWystawienia, std::string(49, 'a') + "ą", std::string(49, 'a')},
    };
    // One window serves all the cases because Retype clears the field each time. Nothing is saved,
    // so half-finished numbers raise no alert.
    P* window = Open();
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Retype(window, c.value, c.typed);
        EXPECT_EQ(kt::Text(window->Field(c.value)), c.kept);
    }
}

TEST_F(CompanyDataTest, CancelDiscardsTheEdits)
{
    StoreDistinctValues();
    const std::vector<std::string> before = StoredRow();
    P* window = Open();
    Retype(window, P::kFirma, "Inna firma");
    Press(window, "cancel");
    EXPECT_FALSE(kt::IsLive(window));
    EXPECT_EQ(StoredRow(), before);
}

// An UPDATE that matches no row is not an error in SQL, so the save has to notice by itself that
// nothing was written and must not report success by closing.
TEST_F(CompanyDataTest, WithoutTheCompanyRowTheFieldsAreEmptyAndSavingSaysSo)
{
    fData.Exec("DELETE FROM config");
    P* window = Open();
    for (const FieldCase& c : kDistinct)
        EXPECT_EQ(kt::Text(window->Field(c.value)), "") << c.column;
    Retype(window, P::kFirma, "Nowa firma");
    Press(window, "save");

    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().title, "Kolvex");
    EXPECT_EQ(fAlerts.Last().buttons, std::vector<std::string>{"OK"});
    // Only this fragment is fixed; the rest of the message may change freely.
    EXPECT_NE(fAlerts.Last().text.find("brak wiersza danych firmy"), std::string::npos)
        << fAlerts.Last().text;
    EXPECT_EQ(fData.Value("SELECT count(*) FROM config"), "0") << "no row is made";
    ASSERT_TRUE(kt::IsLive(window)) << "the typed data stays on screen";
    EXPECT_EQ(kt::Text(window->Field(P::kFirma)), "Nowa firma");
}

TEST_F(CompanyDataTest, AFailedUpdateIsRolledBackAndSaid)
{
    StoreDistinctValues();
    const std::vector<std::string> before = StoredRow();
    // The first statement of the trigger runs, then the update fails: nothing may stay.
    fData.Exec("CREATE TABLE audit (n TEXT);"
               "CREATE TRIGGER refuse BEFORE UPDATE ON config BEGIN "
               "INSERT INTO audit VALUES ('x'); SELECT RAISE(ABORT, 'dane zablokowane'); END");
    P* window = Open();
    Retype(window, P::kBank, "Nowy Bank");
    Press(window, "save");

    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().title, "Kolvex");
    // The text given to RAISE reaches the user unchanged.
    EXPECT_EQ(fAlerts.Last().text, "dane zablokowane");
    EXPECT_EQ(StoredRow(), before);
    // The trigger's insert ran before the abort, so an empty table shows that the work of the
    // failed statement was undone with it.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM audit"), "0");
    ASSERT_TRUE(kt::IsLive(window));
    EXPECT_EQ(kt::Text(window->Field(P::kBank)), "Nowy Bank");

    // Once the cause is gone the same window saves.
    fData.Exec("DROP TRIGGER refuse");
    // Nothing is retyped: the save uses the bank name still on screen, so a failed attempt must
    // leave the window fully usable.
    Press(window, "save");
    EXPECT_FALSE(kt::IsLive(window));
    EXPECT_EQ(fData.Value("SELECT bank FROM config"), "Nowy Bank");
}

TEST_F(CompanyDataTest, WithoutADataFileTheWindowStillOpensAndSavingSaysWhy)
{
    // Redirects the program to a path with no file, before the window is built, because opening
    // already reads the data.
    dbSQL::SetDataFileForTests(fData.Path() + ".missing");
    P* window = Open();
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text, "Couldn't open data file.");
    Press(window, "save");
    // The count runs on from the opening alert, so 2 means that the save added exactly one of its
    // own.
    EXPECT_EQ(fAlerts.Count(), 2u);
    EXPECT_EQ(fAlerts.Last().title, "Kolvex");
    EXPECT_FALSE(fAlerts.Last().text.empty());
    EXPECT_TRUE(kt::IsLive(window));
}

// A mistyped NIP or account would reach every invoice: the save refuses it, says why, marks
// the field and stores nothing.
TEST_F(CompanyDataTest, AMistypedNipOrAccountIsRefusedSayingWhy)
{
    struct Case {
        P::Value value;
        const char* typed;
        // A part of the expected message; where it includes the number, it also checks that the
        // user sees which one was refused.
        const char* said;
    };
    // For 779-000-00 the weighted sum is 42 + 35 + 63 = 140, and 140 mod 11 is 8, so an ending of
    // 9 is wrong and 8 is right. DE88 and PL16 are the valid numbers used further down with one
    // check digit changed or both swapped. The first account has 26 digits and no country letters,
    // yet its check digits are verified too. The last has 9 characters, one below the minimum.
    const Case cases[] = {
        {P::kNip, "779-000-00-09", "NIP „779-000-00-09” jest nieprawidłowy"},
        {P::kNrKonta, "12 1020 3040 5060 7080 9010 1112", "ma błędne cyfry kontrolne"},
        {P::kNrKonta2, "DE88 3704 0044 0532 0130 00", "„DE88 3704 0044 0532 0130 00” ma błędne cyfry kontrolne"},
        {P::kNrKonta, "PL16 1090 1014 0000 0712 1981 2874", "ma błędne cyfry kontrolne"},
        {P::kNrKonta, "123456789", "musi mieć od 10 do 34 cyfr i liter"},
    };
    const std::vector<std::string> before = StoredRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this, alerts from earlier cases would add up and the count of 1 would fail from
        // the second case on.
        fAlerts.Clear();
        P* window = Open();
        Retype(window, c.value, c.typed);
        Press(window, "save");
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_NE(fAlerts.Last().text.find(c.said), std::string::npos) << fAlerts.Last().text;
        EXPECT_EQ(window->Field(c.value)->TextView()->TextColor(), make_color(255, 0, 0));
        EXPECT_TRUE(kt::IsLive(window));
        EXPECT_EQ(StoredRow(), before);
        // A refused save leaves the window open, so it is closed here before the next case opens
        // its own.
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
    // Right, they are stored as typed, with the cash accounting mark.
    P* window = Open();
    Retype(window, P::kNip, "779-000-00-08");
    Retype(window, P::kNrKonta, "PL61 1090 1014 0000 0712 1981 2874");
    // Typed in small letters but stored as DE89, because the field turns letters into capitals
    // while typing.
    Retype(window, P::kNrKonta2, "de89 3704 0044 0532 0130 00");
    kt::Click(window->CashAccountingBox());
    Press(window, "save");
    EXPECT_FALSE(kt::IsLive(window)) << (fAlerts.Count() ? fAlerts.Last().text : "");
    EXPECT_EQ(fData.Value("SELECT nip || '|' || nr_konta || '|' || nr_konta2 FROM config WHERE id=1"),
              "779-000-00-08|PL61 1090 1014 0000 0712 1981 2874|DE89 3704 0044 0532 0130 00");
    // The mark is kept in company_vat, not in config, so one press of save has to write to both
    // tables.
    EXPECT_EQ(fData.Value("SELECT cash_accounting FROM company_vat"), "1");
    EXPECT_TRUE(kt::IsChecked(Open()->CashAccountingBox())) << "shown again as stored";
}

} // namespace
