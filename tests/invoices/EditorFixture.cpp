/*
 * Drives the invoice windows as a user would, finding fields, menus and buttons by name and
 * typing, clicking and choosing in them. SetUp fixes the day and shows a main window with the
 * document view; the seed methods then put known rows in the data file, and Open starts an editor
 * on them. Most lookups go through Target() and TargetLines(), so a derived fixture can point the
 * same helpers at another window. Actions end by running the message loop until idle, so that a
 * test sees their outcome at once.
 */
#include "EditorFixture.h"

#include "invoices/CDocumentView.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BChooserField.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "store/DateRules.h"

namespace {
// The edges are left, top, right and bottom. Windows under test are given this frame too, through
// fHost->Frame().
const BRect kMainFrame(100, 50, 700, 550);
} // namespace

void EditorFixture::SetUp()
{
    // Fixed before any window exists, so that whatever takes today's date while being built
    // already gets the test's day.
    SetTodayForTests(kToday);
    fHost = new BWindow(kMainFrame, "Kolvex - fakturowanie", B_TITLED_WINDOW, 0);
    fView = new CDocumentView(fHost->Bounds());
    fHost->AddChild(fView);
    fHost->Show();
    kt::RunUntilIdle();
}

// The base cleans up while the test day still holds. The day is set through a free function, not
// kept in the fixture, so it has to be put back for the tests that follow.
void EditorFixture::TearDown()
{
    kt::GuiTest::TearDown();
    SetTodayForTests("");
}

// Two clients share the name "Alfa" at different addresses, so a name alone does not settle which
// one is meant. The products cover two numeric rates and "zw".
void EditorFixture::SeedCatalogue()
{
    fData.Exec("UPDATE config SET m_wystawienia='Łódź' WHERE id=1");
    fData.Exec(
        "INSERT INTO clients (id, firma, ulica_nr, kod, miasto, nip, imie, nazwisko) VALUES "
        "(1, 'Kowalski i S-ka', 'Długa 5', '90-001', 'Łódź', '111-222-33-49', 'Jan', "
        "'Kowalski'),"
        "(2, 'Alfa', 'Polna 1', '26-600', 'Radom', '222', 'Anna', 'Nowak'),"
        "(3, 'Alfa', 'Leśna 2', '45-001', 'Opole', '333', 'Piotr', 'Lis')");
    fData.Exec("INSERT INTO products (id, kod, nazwa, netto, vat, pkwiu, jm) VALUES "
               "(1, 'SR1', 'Śruba M6', '2.50', '22', '25.93', 'szt.'),"
               "(2, 'US1', 'Usługa montażu', '10.00', 'zw', '45.21', 'usł.'),"
               "(3, 'NK', 'Nakrętka', '0.40', '7', '25.94', 'szt.')");
}

// The total agrees with the lines: 7.50 + 1.65 VAT + 10.00 = 19.15. The place, Radom, differs from
// the Łódź that SeedCatalogue configures, so a test can tell a stored place from the default.
void EditorFixture::SeedStoredInvoice()
{
    fData.Exec("INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, "
               "miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, termin) "
               "VALUES (5, '0007/2005', '19.15', '2006-12-25', '2006-12-20', 'Radom', '0', "
               "'Alfa', 'Polna 1', '3')");
    fData.Exec("INSERT INTO documents_zamowienie (id, id_document, nazwa, ilosc, jm, suma_netto, "
               "vat, pkwiu, netto) VALUES "
               "(11, '5', 'Śruba M6', '3', 'szt.', '7.50', '22', '25.93', '2.50'),"
               "(12, '5', 'Usługa montażu', '1', 'usł.', '10.00', 'zw', '45.21', '10.00')");
}

NewDocumentWindow* EditorFixture::Open(const char* id)
{
    fEditor = new NewDocumentWindow(fHost->Frame(), fView, id);
    fEditor->Show();
    kt::RunUntilIdle();
    return fEditor;
}

// fEditor is not cleared, so after this it is good only for kt::IsLive until Open sets it again.
void EditorFixture::CloseEditor()
{
    kt::CloseWindow(fEditor);
    kt::RunUntilIdle();
    ASSERT_FALSE(kt::IsLive(fEditor));
}

// EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a value.
// The null still reaches the caller.
BTextControl* EditorFixture::Field(const char* name) const
{
    auto* field = kt::Find<BTextControl>(Target(), name);
    EXPECT_NE(field, nullptr) << name;
    return field;
}

std::string EditorFixture::Shown(const char* name) const
{
    BTextControl* field = Field(name);
    return field ? field->Text() : "<none>";
}

// No expectation here: a null is how Marked and Choose learn that the name may belong to a menu
// field instead.
BChooserField* EditorFixture::Chooser(const char* fieldName) const
{
    return kt::Find<BChooserField>(fEditor, fieldName);
}

BMenu* EditorFixture::Menu(const char* fieldName) const
{
    auto* field = kt::Find<BMenuField>(Target(), fieldName);
    EXPECT_NE(field, nullptr) << fieldName;
    return field ? field->Menu() : nullptr;
}

BButton* EditorFixture::Button(const char* name) const
{
    auto* button = kt::Find<BButton>(Target(), name);
    EXPECT_NE(button, nullptr) << name;
    return button;
}

// The chooser is tried first because Menu records a failure when it finds no field. An empty
// result means that no item is marked or that there is no menu.
std::string EditorFixture::Marked(const char* fieldName) const
{
    if (BChooserField* chooser = Chooser(fieldName))
        return chooser->MarkedLabel();
    BMenu* menu = Menu(fieldName);
    BMenuItem* item = menu ? menu->FindMarked() : nullptr;
    return item ? item->Label() : "";
}

void EditorFixture::Retype(const char* name, const std::string& text)
{
    BTextControl* field = Field(name);
    kt::ClearText(field);
    kt::Type(field, text);
    // Committed by leaving the field: Enter in a line field would add the line.
    kt::Press(field, kt::Key::Tab);
    kt::RunUntilIdle();
}

void EditorFixture::Press(const char* button)
{
    kt::Click(Button(button));
    kt::RunUntilIdle();
}

void EditorFixture::Choose(const char* fieldName, const char* label)
{
    if (BChooserField* chooser = Chooser(fieldName)) {
        const int32 index = chooser->IndexOf(label);
        // A label that is not offered gives a negative index; stopping here keeps it from being
        // chosen.
        ASSERT_GE(index, 0) << fieldName << ": " << label;
        chooser->Choose(index); // as a click on that choice
        kt::RunUntilIdle();
        return;
    }
    BMenu* menu = Menu(fieldName);
    BMenuItem* item = menu ? menu->FindItem(label) : nullptr;
    ASSERT_NE(item, nullptr) << fieldName << ": " << label;
    kt::Choose(item);
    kt::RunUntilIdle();
}

// A negative index clears the selection. The loop runs between selecting and invoking, so the
// selection has been dealt with before the row is opened.
void EditorFixture::SelectLine(int32 index, bool invoke)
{
    ColumnListView* list = TargetLines();
    if (index < 0)
        list->DeselectAll();
    else
        list->Select(index);
    kt::RunUntilIdle();
    if (invoke) {
        list->Invoke();
        kt::RunUntilIdle();
    }
}

void EditorFixture::AddProduct(const char* code, const char* quantity)
{
    Choose("fkod", code);
    kt::ClearText(Field("ilosc"));
    kt::Type(Field("ilosc"), quantity);
    Press("add");
}

// Apart from the name, the fields are typed into without being cleared, so they must be empty
// beforehand.
void EditorFixture::AddTyped(const char* name, const char* quantity, const char* price,
                             const char* rate, const char* pkwiu, const char* unit)
{
    kt::Type(Field("ilosc"), quantity);
    kt::Type(Field("netto"), price);
    kt::Type(Field("vat"), rate);
    kt::Type(Field("pkwiu"), pkwiu);
    kt::Type(Field("jm"), unit);
    // The name last: committing it decides the add button.
    Retype("nazwa_produktu", name);
    Press("add");
}

// Gives columns 2 to 9, eight texts a row; the first two columns are left out.
std::vector<std::vector<std::string>> EditorFixture::Lines() const
{
    std::vector<std::vector<std::string>> lines;
    for (const CLVListItem* row : TargetLines()->Items()) {
        std::vector<std::string>& texts = lines.emplace_back();
        for (int32 column = 2; column <= 9; column++)
            texts.push_back(row->ColumnText(column));
    }
    return lines;
}

std::string EditorFixture::Total() const
{
    auto* label = kt::Find<BStringView>(Target(), "dozaplaty");
    return label ? label->Text() : "<none>";
}

std::vector<std::string> EditorFixture::ListedNumbers() const
{
    std::vector<std::string> numbers;
    for (const CLVListItem* row : fView->fList->Items())
        numbers.push_back(row->ColumnText(2));
    return numbers;
}

// A fixture that overrides this should override TargetLines() as well, so that fields and rows
// belong to the same window.
BWindow* EditorFixture::Target() const
{
    return fEditor;
}

ColumnListView* EditorFixture::TargetLines() const
{
    return fEditor->LineList();
}
