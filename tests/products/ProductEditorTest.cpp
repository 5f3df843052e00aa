// The product editor driven through its real fields, menus and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/clients/EditorFixture.h"
#include "platform/columnlist/CLVEasyItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "products/CProductView.h"
#include "products/NewProductWindow.h"
#include "tests/support/TestSupport.h"

namespace {

using Field = NewProductWindow::Field;
using P = NewProductWindow;

// Drives a NewProductWindow over a CProductView and checks three places: the fields through Shown,
// the list through Listed and the table through StoredRow. A save has to agree in the last two, so
// tests that store something usually look at both.
class ProductEditorTest : public EditorFixture<CProductView, NewProductWindow> {
protected:
    // Replaces the field's text as the user does and commits it with Enter.
    static void Enter(NewProductWindow* editor, Field field, const std::string& text)
    {
        // Typing adds to the text already in a field, so the old text has to go first.
        kt::ClearText(editor->TextField(field));
        kt::Type(editor->TextField(field), text + "\n");
        // The commit is handled through the message loop; without running it to idle, a test could
        // read a price that has not been recomputed yet.
        kt::RunUntilIdle();
    }

    // Returns a copy, so the result stays valid when the field changes or its window closes.
    static std::string Shown(NewProductWindow* editor, Field field)
    {
        return editor->TextField(field)->Text();
    }

    // Keeps the menu's order, so comparing the result checks the order of the entries as well as
    // their labels.
    static std::vector<std::string> Labels(BMenuField* field)
    {
        std::vector<std::string> labels;
        for (int32 i = 0; i < field->Menu()->CountItems(); i++)
            labels.push_back(field->Menu()->ItemAt(i)->Label());
        return labels;
    }

    static void Choose(BMenuField* field, const char* label)
    {
        BMenuItem* item = field->Menu()->FindItem(label);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // nothing chosen.
        ASSERT_NE(item, nullptr) << label;
        kt::Choose(item);
        kt::RunUntilIdle();
    }

    // kod, nazwa of every list row, in list order.
    std::vector<std::string> Listed() const
    {
        // Reads the list on screen rather than the table, so a save that stores the row but does
        // not refresh the list is caught. Code and name are columns 2 and 3.
        std::vector<std::string> rows;
        for (int32 i = 0; i < fView->fList->CountItems(); i++) {
            auto* row = static_cast<CLVEasyItem*>(fView->fList->ItemAt(i));
            rows.push_back(std::string(row->GetColumnContentText(2)) + "|" +
                           row->GetColumnContentText(3));
        }
        return rows;
    }

    // The columns come in the order of the SELECT, and the expected vectors in the tests must
    // follow it. An id that is not in the table gives an empty vector, so a comparison fails
    // instead of reading past the end.
    std::vector<std::string> StoredRow(const std::string& id)
    {
        auto rows = fData.Query(
            "SELECT kod, nazwa, netto, vat, typ, jm, marza, magazyn, pkwiu FROM products "
            "WHERE id=" + id);
        return rows.empty() ? std::vector<std::string>() : rows[0];
    }

    // The count comes back as text, so tests compare it with "0" or "1" in quotes.
    std::string Count() { return fData.Value("SELECT count(*) FROM products"); }

    // vat and marza are pasted in as SQL literals, so a caller brings the quotes, as in "'8'", or
    // passes NULL without them; netto gets its quotes here. The code is made from the id: id 1 is
    // stored as 'K1'.
    void InsertProduct(int id, const char* vat, const char* marza, const char* netto = "10.00")
    {
        fData.Exec("INSERT INTO products (id, kod, nazwa, netto, vat, typ, jm, marza, magazyn, "
                   "pkwiu) VALUES (" + std::to_string(id) + ", 'K" + std::to_string(id) +
                   "', 'Towar', '" + netto + "', " + vat + ", 'towar', 'szt.', " + marza +
                   ", '3', '1.2')");
    }
};

TEST_F(ProductEditorTest, NewProductOpensWithItsStartingTexts)
{
    // Built by hand rather than through Open, because the gross has to be read before Show. It
    // starts as "0,00" with a comma and turns into "0.00" once the window runs.
    auto* editor = new NewProductWindow(kMainFrame, fView, nullptr);
    EXPECT_EQ(Shown(editor, P::kBrutto), "0,00") << "until the window runs";
    editor->Show();
    kt::RunUntilIdle();
    const std::pair<Field, const char*> expected[] = {
        {P::kKod, ""},    {P::kNazwa, ""},    {P::kTyp, ""},   {P::kPkwiu, ""},
        {P::kJm, ""},     {P::kNetto, "0.00"}, {P::kVat, ""},   {P::kBrutto, "0.00"},
        {P::kMarza, "0%"}, {P::kMagazyn, "0"},
    };
    for (const auto& [field, text] : expected)
        EXPECT_EQ(Shown(editor, field), text) << "field " << field;
    // Nothing is marked in the menus of a new product, in line with the empty type, unit and rate
    // fields.
    for (BMenuField* menu : {editor->TypeMenu(), editor->UnitMenu(), editor->VatMenu()})
        EXPECT_EQ(menu->Menu()->FindMarked(), nullptr) << menu->Name();
}

// One round trip: net to gross at the rate, then a typed gross back to net. With "23", a net of
// 100 gives 123.00, and a typed 246 gives 246 / 1.23 = 200.00.
struct PriceCase {
    const char* rate;
    const char* net;
    const char* gross; // from the net
    const char* grossTyped;
    const char* netBack; // from the typed gross
};

TEST_F(ProductEditorTest, NetAndGrossFollowEachOtherThroughTheRate)
{
    // The rate counts the same with or without its "%", and an empty one or a lone "%" counts as
    // zero, so net and gross are equal. At 8%, 12.5 * 1.08 = 13.50 and 27 / 1.08 = 25.00. A net of
    // "." and an empty gross are both taken as 0.
    const PriceCase cases[] = {
        {"23%", "100", "123.00", "123", "100.00"},
        {"23", "100", "123.00", "246", "200.00"},
        {"8%", "12.5", "13.50", "27", "25.00"},
        {"0%", "99.99", "99.99", "50", "50.00"},
        {"", "100", "100.00", "80", "80.00"},
        {"%", "100", "100.00", "80", "80.00"},
        {"5%", ".", "0.00", "", "0.00"},
    };
    // One editor serves all the cases, so each rate also has to replace what the previous case
    // left behind.
    NewProductWindow* editor = Open();
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(std::string("rate '") + c.rate + "' net " + c.net);
        // The rate is committed before the net, so the gross read after the net depends on this
        // case's values alone.
        Enter(editor, P::kVat, c.rate);
        Enter(editor, P::kNetto, c.net);
        EXPECT_EQ(Shown(editor, P::kBrutto), c.gross);
        Enter(editor, P::kBrutto, c.grossTyped);
        EXPECT_EQ(Shown(editor, P::kNetto), c.netBack);
        // The field typed into is not reformatted: "123" stays as it is and does not become
        // "123.00".
        EXPECT_EQ(Shown(editor, P::kBrutto), c.grossTyped) << "the typed gross stays";
    }
}

TEST_F(ProductEditorTest, CommittingTheRateRecomputesTheGross)
{
    NewProductWindow* editor = Open();
    Enter(editor, P::kNetto, "200");
    // With no rate entered yet, the gross equals the net.
    EXPECT_EQ(Shown(editor, P::kBrutto), "200.00");
    // The net is not committed again here, so the rate alone must trigger the sum: 200 * 1.08 =
    // 216.00.
    Enter(editor, P::kVat, "8");
    EXPECT_EQ(Shown(editor, P::kBrutto), "216.00");
}

TEST_F(ProductEditorTest, ChoosingARateWritesItAndRecomputesTheGross)
{
    NewProductWindow* editor = Open();
    EXPECT_EQ(Labels(editor->VatMenu()),
              (std::vector<std::string>{"23%", "8%", "5%", "0%", "zw"}));
    Enter(editor, P::kNetto, "100");
    // Choosing writes the label into the field and recomputes at once, with no Enter in between.
    Choose(editor->VatMenu(), "23%");
    EXPECT_EQ(Shown(editor, P::kVat), "23%");
    EXPECT_EQ(Shown(editor, P::kBrutto), "123.00");
    Choose(editor->VatMenu(), "zw");
    EXPECT_EQ(Shown(editor, P::kVat), "zw");
    EXPECT_EQ(Shown(editor, P::kBrutto), "100.00") << "exempt: gross equals net";
    // The mark has to move along with the choice, from "23%" to "zw".
    EXPECT_STREQ(editor->VatMenu()->Menu()->FindMarked()->Label(), "zw");
}

TEST_F(ProductEditorTest, UnitAndTypeMenusFillTheirFields)
{
    // Both dictionary rows are added before Open, so the menus must pick them up when the editor
    // is built. The rate is stored as a bare 7 and gets its "%" in the label.
    fData.Exec("INSERT INTO JednostkiMiary (id, nazwa, jednostka) VALUES (9, 'opakowanie', 'op.')");
    fData.Exec("INSERT INTO StawkiVat (id, nazwa, stawka) VALUES (9, 'siedem', '7')");
    NewProductWindow* editor = Open();
    EXPECT_EQ(Labels(editor->UnitMenu()),
              (std::vector<std::string>{"szt.", "godz.", "kg", "m", "usł.", "kpl.", "op."}));
    EXPECT_EQ(Labels(editor->VatMenu()).back(), "7%") << "the dictionary as stored now";
    EXPECT_EQ(Labels(editor->TypeMenu()), (std::vector<std::string>{"towar", "usługa"}));

    Enter(editor, P::kNetto, "10");
    // With no rate, a gross of 999 sets the net to 999.00, while the gross keeps its bare "999". A
    // recalculation from the net would rewrite it as "999.00", so the missing decimals show that
    // the menus left the prices alone.
    Enter(editor, P::kBrutto, "999");
    Choose(editor->UnitMenu(), "usł.");
    Choose(editor->TypeMenu(), "usługa");
    EXPECT_EQ(Shown(editor, P::kJm), "usł.");
    EXPECT_EQ(Shown(editor, P::kTyp), "usługa");
    EXPECT_EQ(Shown(editor, P::kNetto), "999.00") << "units and types recompute nothing";
    EXPECT_EQ(Shown(editor, P::kBrutto), "999");
}

TEST_F(ProductEditorTest, MarginAndStockChangesRecomputeNothing)
{
    NewProductWindow* editor = Open();
    // These two commits give a gross of 123.00, which is then overwritten directly, without a
    // commit.
    Enter(editor, P::kNetto, "100");
    Enter(editor, P::kVat, "23");
    // A gross the rules would not give, so any recalculation shows.
    editor->TextField(P::kBrutto)->SetText("555.55");
    Enter(editor, P::kMarza, "12%");
    Enter(editor, P::kMagazyn, "40");
    for (Field other : {P::kKod, P::kNazwa, P::kTyp, P::kPkwiu, P::kJm})
        Enter(editor, other, "1");
    EXPECT_EQ(Shown(editor, P::kBrutto), "555.55");
    // A net worked out from the planted gross would read 451.67 (555.55 / 1.23), so an unchanged
    // "100" rules out recalculation in that direction too.
    EXPECT_EQ(Shown(editor, P::kNetto), "100");
}

// The first two members are SQL literals handed to InsertProduct, quotes included, which lets a
// case tell NULL from an empty string.
struct StoredCase {
    const char* vat;   // SQL literal
    const char* marza; // SQL literal
    const char* shownVat;
    const char* shownMarza;
    const char* shownGross;
};

TEST_F(ProductEditorTest, StoredRatesAndMarginsOpenWithTheirPercentSigns)
{
    // The sign is added to stored numbers but not to "zw", to an empty rate or to "00". A margin
    // gets it even when nothing is stored, leaving a lone "%". "5zw" is computed as 5%: 10.00 *
    // 1.05 = 10.50.
    const StoredCase cases[] = {
        {"'0'", "'5'", "0%", "5%", "10.00"},   {"'8'", "'0'", "8%", "0%", "10.80"},
        {"'zw'", "'2.5'", "zw", "2.5%", "10.00"}, {"'23'", "NULL", "23%", "%", "12.30"},
        {"NULL", "''", "", "%", "10.00"},       {"'00'", "'1'", "00", "1%", "10.00"},
        // Only a lone "%" counts as no rate here: digits before "zw" are a percentage.
        {"'5zw'", "'0'", "5zw%", "0%", "10.50"},
    };
    int id = 1;
    for (const StoredCase& c : cases)
        InsertProduct(id++, c.vat, c.marza);
    // The ids start again at 1, so the second loop opens the rows in the order the first one
    // inserted them. The two loops must keep walking the cases alike.
    id = 1;
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.vat);
        NewProductWindow* editor = Open(std::to_string(id++).c_str());
        EXPECT_EQ(Shown(editor, P::kVat), c.shownVat);
        EXPECT_EQ(Shown(editor, P::kMarza), c.shownMarza);
        EXPECT_EQ(Shown(editor, P::kBrutto), c.shownGross) << "computed as the window opens";
        EXPECT_EQ(Shown(editor, P::kNetto), "10.00");
        EXPECT_EQ(Shown(editor, P::kPkwiu), "1.2");
        Restart();
    }
}

TEST_F(ProductEditorTest, SavingAStoredProductUnchangedWritesItBackWithoutPercentSigns)
{
    InsertProduct(1, "'8'", "'5'");
    NewProductWindow* editor = Open("1");
    EXPECT_EQ(Shown(editor, P::kMarza), "5%");
    // The fields show "8%" and "5%" at this point, so the save has to strip the signs to put back
    // the bare 8 and 5 that were stored.
    Press(editor, "save");
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(StoredRow("1"), (std::vector<std::string>{"K1", "Towar", "10.00", "8", "towar",
                                                       "szt.", "5", "3", "1.2"}));
    EXPECT_EQ(Count(), "1") << "an update, not a new row";
}

TEST_F(ProductEditorTest, SavingAProductDeletedMeanwhileStoresItAgain)
{
    InsertProduct(1, "'8'", "'5'");
    NewProductWindow* editor = Open("1");
    // The row disappears while the editor still holds its id, so an UPDATE alone would match
    // nothing and lose the typing.
    fData.Exec("DELETE FROM products");
    kt::ClearText(editor->TextField(P::kNazwa));
    kt::Type(editor->TextField(P::kNazwa), "Towar poprawiony");
    Press(editor, "save");
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(Count(), "1");
    // The id is read back rather than assumed to be 1, since the test does not require the product
    // to return under its old number. The count of 1 just checked makes this query unambiguous.
    std::string id = fData.Value("SELECT id FROM products");
    EXPECT_EQ(StoredRow(id), (std::vector<std::string>{"K1", "Towar poprawiony", "10.00", "8", "towar",
                                                      "szt.", "5", "3", "1.2"}));
    EXPECT_EQ(Listed(), std::vector<std::string>{"K1|Towar poprawiony"});
}

TEST_F(ProductEditorTest, EmptyPricesRateMarginAndStockAreStoredAsZeros)
{
    NewProductWindow* editor = Open();
    kt::Type(editor->TextField(P::kKod), "X1");
    kt::Type(editor->TextField(P::kNazwa), "Śruba M6");
    // The fields are cleared without Enter, so no commit tidies them first and the save itself
    // must supply the zeros: "0.00" for the net, "0" for the rate, margin and stock. Type, unit
    // and PKWiU stay empty.
    for (Field emptied : {P::kNetto, P::kVat, P::kMarza, P::kMagazyn})
        kt::ClearText(editor->TextField(emptied));
    Press(editor, "save");
    ASSERT_FALSE(kt::IsLive(editor));
    std::string id = fData.Value("SELECT id FROM products");
    EXPECT_EQ(StoredRow(id), (std::vector<std::string>{"X1", "Śruba M6", "0.00", "0", "", "", "0",
                                                      "0", ""}));
    EXPECT_EQ(Listed(), std::vector<std::string>{"X1|Śruba M6"});
}

TEST_F(ProductEditorTest, TypedValuesAreStoredAsTyped)
{
    NewProductWindow* editor = Open();
    // The apostrophe and the percent sign would break or alter a statement that put the text in
    // unescaped.
    kt::Type(editor->TextField(P::kKod), "K'1%");
    kt::Type(editor->TextField(P::kNazwa), "Usługa 'ekspresowa' 100%");
    kt::Type(editor->TextField(P::kTyp), "usługa");
    // The "x" is refused while typing, which is why "62.01.1/" is what gets stored.
    kt::Type(editor->TextField(P::kPkwiu), "62.01.1/x");
    kt::Type(editor->TextField(P::kJm), "kpl.");
    // The net is stored as "150.5", not padded to two decimals, even though the computed gross is
    // shown with two.
    Enter(editor, P::kNetto, "150.5");
    Enter(editor, P::kVat, "23%");
    Enter(editor, P::kMarza, "7.5%");
    Enter(editor, P::kMagazyn, "12");
    Press(editor, "save");
    ASSERT_FALSE(kt::IsLive(editor));
    std::string id = fData.Value("SELECT id FROM products");
    EXPECT_EQ(StoredRow(id),
              (std::vector<std::string>{"K'1%", "Usługa 'ekspresowa' 100%", "150.5", "23",
                                        "usługa", "kpl.", "7.5", "12", "62.01.1/"}))
        << "the rate and the margin lose their %, the rest is stored as typed";
}

TEST_F(ProductEditorTest, TwoProductsWithTheSameCodeAreBothSaved)
{
    // The code is not a unique key: the second save must add a row rather than fail or overwrite
    // the first. The list shows the two in the order they were saved.
    for (const char* name : {"Pierwszy", "Drugi"}) {
        NewProductWindow* editor = Open();
        kt::Type(editor->TextField(P::kKod), "A1");
        kt::Type(editor->TextField(P::kNazwa), name);
        Press(editor, "save");
        EXPECT_FALSE(kt::IsLive(editor));
    }
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A1|Pierwszy", "A1|Drugi"}));
}

TEST_F(ProductEditorTest, AMissingCodeOrNameRefusesTheSaveNamingTheField)
{
    struct Case {
        const char* kod;
        const char* nazwa;
        Field refused;
        const char* said;
    };
    // In the last case both fields are empty, and the code is the one named, so it is checked
    // before the name and a single alert appears.
    const Case cases[] = {
        {"", "Nazwa", P::kKod, "Pole „kod” nie może być puste."},
        {"K", "", P::kNazwa, "Pole „Nazwa towaru” nie może być puste."},
        {"", "", P::kKod, "Pole „kod” nie może być puste."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // The alerts are cleared so that the count of 1 below belongs to this case alone.
        fAlerts.Clear();
        NewProductWindow* editor = Open();
        kt::Type(editor->TextField(P::kKod), c.kod);
        kt::Type(editor->TextField(P::kNazwa), c.nazwa);
        // A net unrelated to the refusal is typed so that the checks below can show that the rest
        // of the form survives it.
        Enter(editor, P::kNetto, "42");
        Press(editor, "save");
        EXPECT_TRUE(kt::IsLive(editor));
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_EQ(fAlerts.Last().title, "Kolvex");
        EXPECT_EQ(fAlerts.Last().text, c.said);
        EXPECT_EQ(fAlerts.Last().buttons, std::vector<std::string>{"OK"});
        // The refused field is pointed out twice, by red text and by the keyboard focus, so the
        // user can type the correction straight away.
        EXPECT_EQ(editor->TextField(c.refused)->TextView()->TextColor(), make_color(255, 0, 0));
        EXPECT_EQ(editor->CurrentFocus(), editor->TextField(c.refused)->TextView());
        EXPECT_EQ(Shown(editor, P::kKod), c.kod);
        EXPECT_EQ(Shown(editor, P::kNazwa), c.nazwa);
        EXPECT_EQ(Shown(editor, P::kNetto), "42");
        Restart();
    }
    // Checked once after all the cases: not one of the refused saves may have left a row.
    EXPECT_EQ(Count(), "0");
}

TEST_F(ProductEditorTest, PricesTypedWithTheCommaAreComputedAndStoredWithThePoint)
{
    NewProductWindow* editor = Open();
    kt::Type(editor->TextField(P::kKod), "ŚR-6");
    kt::Type(editor->TextField(P::kNazwa), "Śruba M6");
    Enter(editor, P::kVat, "23");
    Enter(editor, P::kNetto, "0,45");
    EXPECT_EQ(Shown(editor, P::kNetto), "0.45");
    // 0.45 * 1.23 = 0.5535, shown as 0.55. Had the comma been dropped, 45 would have given 55.35.
    EXPECT_EQ(Shown(editor, P::kBrutto), "0.55") << "0,45 zł, not 45 zł";
    Enter(editor, P::kBrutto, "12,30");
    // The comma works from the gross as well: 12.30 / 1.23 = 10.00.
    EXPECT_EQ(Shown(editor, P::kNetto), "10.00");
    Enter(editor, P::kNetto, "0,45");
    // Stock is not a price, but it takes the comma the same way and is stored as 2.5.
    Enter(editor, P::kMagazyn, "2,5");
    Press(editor, "save");
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(fData.Value("SELECT netto || ' ' || magazyn FROM products"), "0.45 2.5");
}

TEST_F(ProductEditorTest, AFailedSaveIsSaidAndKeepsTheTyping)
{
    InsertProduct(1, "'23'", "'0'");
    Restart();
    // The trigger stops updates and leaves inserts alone, so it strikes because the editor was
    // opened on a stored product. Its text stands in for a database error that the user must get
    // to see.
    fData.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON products "
               "BEGIN SELECT RAISE(ABORT, 'tabela zablokowana'); END");
    NewProductWindow* editor = Open("1");
    Enter(editor, P::kNazwa, "Nowa nazwa");
    Press(editor, "save");
    ASSERT_TRUE(kt::IsLive(editor));
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().title, "Kolvex");
    // The alert is searched for the database's own message, leaving the wording around it free to
    // change.
    EXPECT_NE(fAlerts.Last().text.find("tabela zablokowana"), std::string::npos);
    EXPECT_EQ(fAlerts.Last().buttons, std::vector<std::string>{"OK"});
    // After the failure, the table and the list must both keep the old name while the field keeps
    // the new one.
    EXPECT_EQ(fData.Value("SELECT nazwa FROM products WHERE id=1"), "Towar");
    EXPECT_EQ(Listed(), std::vector<std::string>{"K1|Towar"});
    EXPECT_EQ(Shown(editor, P::kNazwa), "Nowa nazwa");

    // With the cause gone, the same editor saves on a second press without any retyping, so a
    // failed save must leave it fully usable.
    fData.Exec("DROP TRIGGER refuse");
    Press(editor, "save");
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(Listed(), std::vector<std::string>{"K1|Nowa nazwa"});
}

// What is typed into a field and what the field keeps of it. Keystrokes the filter or the length
// limit refuses are dropped, and the later ones are still considered.
struct FilterCase {
    Field field;
    const char* typed;
    const char* kept;
};

TEST_F(ProductEditorTest, FiltersAndByteLimitsOfTyping)
{
    // In "12,5zł.3" the comma becomes the point, the letters and the second point are dropped, and
    // the 3 still gets in: "12.53". The unit's limit is five bytes, not characters: "ół" takes
    // four, so another two-byte "ł" is refused whole rather than cut in half, while "usł." fits
    // exactly. The filters do not judge sense, so "23%%" is kept.
    const FilterCase cases[] = {
        // The decimal comma is the point, and a field holds one point.
        {P::kNetto, "12,5zł.3", "12.53"},
        {P::kBrutto, "1-2,50", "12.50"},
        {P::kMarza, "7,5%", "7.5%"},
        {P::kNetto, "12345678901", "1234567890"},
        // Digits and "%", and the letters of the rates FA(3) names, up to five.
        {P::kVat, "2y3%%", "23%%"},
        {P::kVat, "np IIq", "np II"},
        {P::kBrutto, "1-2.50", "12.50"},
        {P::kMarza, "1a2.5%77", "12.5%7"},
        {P::kMagazyn, "1.5e3", "1.53"},
        {P::kMagazyn, "2,5", "2.5"},
        {P::kPkwiu, "12.34-5/6a", "12.34-5/6"},
        {P::kJm, "szt.x", "szt.x"},
        {P::kJm, "godz.x", "godz."}, // the dictionary's longest unit
        {P::kJm, "łł", "łł"},
        {P::kJm, "ółł", "ół"},
        {P::kJm, "usł.", "usł."},
        {P::kKod, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"},
    };
    NewProductWindow* editor = Open();
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.typed);
        kt::ClearText(editor->TextField(c.field));
        // Typed without Enter, so the result comes from the filtering of keystrokes and not from a
        // commit.
        kt::Type(editor->TextField(c.field), c.typed);
        EXPECT_EQ(Shown(editor, c.field), c.kept);
    }
}

TEST_F(ProductEditorTest, WindowIsCentredOnTheMainFrame)
{
    NewProductWindow* editor = Open();
    // The frame is 460 by 260 around the point (375, 290), which must be the centre of the main
    // frame too.
    EXPECT_EQ(editor->Frame(), BRect(145, 160, 605, 420));
    EXPECT_STREQ(editor->Title(), "Dane produktu / usługi");
    EXPECT_EQ(editor->Type(), B_FLOATING_WINDOW);
    EXPECT_NE(kt::WindowWithView("newproductdraw"), nullptr);
}

TEST_F(ProductEditorTest, CancelAndCloseBoxDiscardTheTyping)
{
    NewProductWindow* editor = Open();
    // Code and name are both filled in, so a save would not be refused for a missing field; an
    // empty table at the end means that the typing was really dropped.
    kt::Type(editor->TextField(P::kKod), "A");
    kt::Type(editor->TextField(P::kNazwa), "B");
    Press(editor, "cancel");
    EXPECT_FALSE(kt::IsLive(editor));
    editor = Open();
    kt::Type(editor->TextField(P::kKod), "A");
    kt::Type(editor->TextField(P::kNazwa), "B");
    kt::CloseWindow(editor);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(Count(), "0");
}

// Goods and services of annex 15 carry the mark to their invoice lines: it is stored beside
// the product, shown again, and taken off again.
TEST_F(ProductEditorTest, TheAnnex15MarkIsStoredAndShownAgain)
{
    NewProductWindow* editor = Open();
    EXPECT_STREQ(editor->SplitPaymentBox()->Label(), "Załącznik nr 15 (MPP)");
    EXPECT_FALSE(kt::IsChecked(editor->SplitPaymentBox()));
    Enter(editor, P::kKod, "CPU");
    Enter(editor, P::kNazwa, "Procesor");
    kt::Click(editor->SplitPaymentBox());
    Press(editor, "save");
    // If the save is refused, the failure message carries the alert's text, which names the
    // reason.
    ASSERT_FALSE(kt::IsLive(editor)) << (fAlerts.Count() ? fAlerts.Last().text : "");
    const std::string id = fData.Value("SELECT id FROM products WHERE kod='CPU'");
    // The mark lives in product_vat under the product's id, not in the products row.
    EXPECT_EQ(fData.Value("SELECT split_payment FROM product_vat WHERE product_id=" + id), "1");

    editor = Open(id.c_str());
    EXPECT_TRUE(kt::IsChecked(editor->SplitPaymentBox()));
    // The second click takes the mark off, since the box was opened ticked.
    kt::Click(editor->SplitPaymentBox());
    Press(editor, "save");
    ASSERT_FALSE(kt::IsLive(editor));
    // Unmarking deletes the row instead of storing a 0, so a missing row is how an unmarked
    // product is recorded.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM product_vat"), "0");
}

// The rate is a percentage or one FA(3) names; the menu's and the typed ones are stored as
// FA(3) spells them.
TEST_F(ProductEditorTest, ARateFa3DoesNotKnowIsRefused)
{
    // Added before Open so that the rate menu offers it as its last entry.
    fData.Exec("INSERT INTO StawkiVat (nazwa, stawka) VALUES ('np II', 'np II')");
    NewProductWindow* editor = Open();
    EXPECT_EQ(Labels(editor->VatMenu()).back(), "np II") << "no \"%\" after a named rate";
    Enter(editor, P::kKod, "IT");
    Enter(editor, P::kNazwa, "Wdrożenie");
    // "pi" gets past the typing filter, because its letters occur in named rates, so it takes the
    // check at save time to refuse it.
    Enter(editor, P::kVat, "pi");
    Press(editor, "save");
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("Stawka VAT „pi” jest nieznana"), std::string::npos);
    EXPECT_EQ(fData.Value("SELECT count(*) FROM products WHERE kod='IT'"), "0");
    // The refused editor stays open, and the menu replaces the bad rate in place. The rate is then
    // stored with its space and capitals intact.
    Choose(editor->VatMenu(), "np II");
    EXPECT_EQ(Shown(editor, P::kVat), "np II");
    Press(editor, "save");
    ASSERT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(fData.Value("SELECT vat FROM products WHERE kod='IT'"), "np II");
}

} // namespace
