/*
 * Drives the program's windows by simulated typing and clicks, and pairs each write with a query
 * that proves it reached the data file. UserWrites holds the table of writes; DoUserWrite takes
 * one entry, opens its window, calls the entry's fill function and clicks its button. The fill
 * functions report the field and text pairs they typed, so a caller can compare them with the
 * window afterwards.
 */
#include "UserWrites.h"

#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "clients/NewClientWindow.h"
#include "invoices/CDocumentView.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BChooserField.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BTextControl.h"
#include "products/NewProductWindow.h"
#include "settings/PreferencesFirma.h"
#include "tests/support/TestSupport.h"

namespace
{

using Typed = UserWrite::Typed;

// A missing field is recorded as a failure without stopping the run, and nothing is added to the
// typed list. The old text is cleared first because fields can open already filled, and Tab leaves
// the field so that work tied to losing focus is done before the next one.
void TypeInto(BTextControl* field, const std::string& text, Typed* typed)
{
    if (field == nullptr) {
        ADD_FAILURE() << "no such field";
        return;
    }
    kt::ClearText(field);
    kt::Type(field, text);
    kt::Press(field, kt::Key::Tab);
    kt::RunUntilIdle();
    typed->emplace_back(field, text);
}

BTextControl* Named(BWindow* window, const char* name)
{
    return kt::Find<BTextControl>(window, name);
}

// The first item of a menu field's menu, chosen as a user does; false when it is empty.
bool ChooseFirst(BWindow* window, const char* chooserName)
{
    // A missing chooser and an empty one both give false. FillInvoice ignores the result, so the
    // invoice can also be filled when there is no client to pick.
    auto* chooser = kt::Find<BChooserField>(window, chooserName);
    if (chooser == nullptr || chooser->CountChoices() == 0)
        return false;
    chooser->Choose(0);
    kt::RunUntilIdle();
    return true;
}

Typed FillInvoice(BWindow* window)
{
    Typed typed;
    // Series and place have to be typed first: the resize at the end keeps just the first two
    // entries.
    TypeInto(Named(window, "seria"), "FV/Ł", &typed);
    TypeInto(Named(window, "miejsce"), "Kraków", &typed);
    ChooseFirst(window, "fnabywca");
    // These values give the gross sum the check expects: 3 x 19.99 = 59.97 net, plus 8% is
    // 64.7676, stored as 64.77.
    TypeInto(Named(window, "ilosc"), "3", &typed);
    TypeInto(Named(window, "netto"), "19.99", &typed);
    TypeInto(Named(window, "vat"), "8", &typed);
    TypeInto(Named(window, "pkwiu"), "10.71", &typed);
    TypeInto(Named(window, "jm"), "kg", &typed);
    TypeInto(Named(window, "nazwa_produktu"), "Pączki różane", &typed);
    kt::Click(kt::FindView(window, "add"));
    kt::RunUntilIdle();
    // The product fields are emptied by adding the line; the header keeps its texts.
    typed.resize(2);
    return typed;
}

Typed FillClient(BWindow* window)
{
    // A window of another class gives null here, and each text is then reported as a missing field
    // instead of crashing the test.
    auto* editor = dynamic_cast<NewClientWindow*>(window);
    Typed typed;
    const std::pair<NewClientWindow::Column, const char*> texts[] = {
        {NewClientWindow::kFirma, "Spółdzielnia „Łąka”"},
        {NewClientWindow::kSymbol, "SŁ"},
        {NewClientWindow::kNip, "111-222-33-49"},
        {NewClientWindow::kUlicaNr, "Polna 7"},
        {NewClientWindow::kMiasto, "Gdańsk"},
        {NewClientWindow::kKod, "80-001"},
    };
    for (const auto& [column, text] : texts)
        TypeInto(editor ? editor->Field(column) : nullptr, text, &typed);
    return typed;
}

Typed FillProduct(BWindow* window)
{
    auto* editor = dynamic_cast<NewProductWindow*>(window);
    Typed typed;
    // The price is left alone, which is why the check expects 0.00 as the stored net price.
    TypeInto(editor ? editor->TextField(NewProductWindow::kKod) : nullptr, "MŁ1", &typed);
    TypeInto(editor ? editor->TextField(NewProductWindow::kNazwa) : nullptr, "Młotek ślusarski",
             &typed);
    return typed;
}

Typed FillCompany(BWindow* window)
{
    auto* company = dynamic_cast<PreferencesFirma*>(window);
    Typed typed;
    TypeInto(company ? company->Field(PreferencesFirma::kFirma) : nullptr, "Firma Żółw", &typed);
    return typed;
}

Typed FillVatRate(BWindow* window)
{
    Typed typed;
    TypeInto(Named(window, "nazwa"), "7", &typed);
    // The percent sign is typed but not expected in the file: the check wants "7 7", while the
    // typed list keeps "7%".
    TypeInto(Named(window, "stawka"), "7%", &typed);
    return typed;
}

Typed FillUnit(BWindow* window)
{
    Typed typed;
    TypeInto(Named(window, "nazwa"), "paczka", &typed);
    TypeInto(Named(window, "jednostka"), "pacz", &typed);
    return typed;
}

} // namespace

const std::vector<UserWrite>& UserWrites()
{
    // Entries are initialised by position, so their order must follow the members of UserWrite.
    // The id conditions skip rows that were there before the write. The invoice check expects
    // number 0008, one past the 0007/2024 that MakeDataFile stores. Joining with || gives NULL as
    // soon as one column is NULL, so a column left unset fails the comparison too.
    static const std::vector<UserWrite> writes = {
        {"invoice", kMsgAddDocument, "newdocumentdraw", FillInvoice, "save", true, false,
         "SELECT numer || ' ' || miejsce_wystawienia || ' ' || suma_brutto || ' ' || "
         "(SELECT group_concat(nazwa) FROM documents_zamowienie WHERE id_document=documents.id) "
         "FROM documents WHERE id>1",
         "0008/FV/Ł Kraków 64.77 Pączki różane"},
        {"client", kMsgAddClient, "newclientdraw", FillClient, "save", true, false,
         "SELECT firma || ' ' || symbol || ' ' || nip FROM clients WHERE id>1",
         "Spółdzielnia „Łąka” SŁ 111-222-33-49"},
        {"product", kMsgAddProduct, "newproductdraw", FillProduct, "save", true, false,
         "SELECT kod || ' ' || nazwa || ' ' || netto FROM products WHERE id>1",
         "MŁ1 Młotek ślusarski 0.00"},
        {"company data", kMsgCompanyData, "preffirmadraw", FillCompany, "save", true, true,
         "SELECT firma FROM config WHERE id=1", "Firma Żółw"},
        {"VAT rate", kMsgVatRates, "stawkivatdraw", FillVatRate, "add", false, true,
         "SELECT nazwa || ' ' || stawka FROM StawkiVat WHERE id>5", "7 7"},
        {"unit", kMsgUnits, "jednostkidraw", FillUnit, "add", false, true,
         "SELECT nazwa || ' ' || jednostka FROM JednostkiMiary WHERE id>6", "paczka pacz"},
    };
    return writes;
}

// When the window does not open, typed stays as the caller passed it. An entry marked
// closesWhenDone may have closed its window by the time this returns, so check that it is still
// open before using the returned pointer or the field pointers in typed.
BWindow* DoUserWrite(CMainWindow* main, const UserWrite& write, UserWrite::Typed* typed)
{
    main->PostMessage(write.command);
    kt::RunUntilIdle();
    BWindow* window = kt::WindowWithView(write.viewName);
    if (window == nullptr)
        return nullptr;
    *typed = write.fill(window);
    kt::Click(kt::FindView(window, write.button));
    kt::RunUntilIdle();
    return window;
}
