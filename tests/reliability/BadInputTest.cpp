// Hostile input in every text field of every window, typed key by key and pasted: quotes,
// "%", ";--", "' OR 1=1", 1,000 characters, control characters, characters beyond the
// basic plane, Polish letters at the byte limit, blanks at both ends. Each field must hold
// exactly what its allowed characters and byte limit let in; the save must store exactly
// what the fields held, and nothing else in the file may change.
#include <gtest/gtest.h>

#include <algorithm>

#include "ProgramFixture.h"
#include "SqliteFile.h"
#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "clients/NewClientWindow.h"
#include "invoices/CDocumentView.h"
#include "ksef/Nip.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BChooserField.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/DrawRecorder.h"
#include "printing/PrintReviewWindow.h"
#include "products/NewProductWindow.h"
#include "settings/PreferencesFirma.h"
#include "store/DateRules.h"

namespace
{

// One text field as the user meets it: what it lets in, and where its text is stored.
struct Field {
    const char* name;    // internal name (for messages, and to find it when index < 0)
    int index;           // the window's own accessor index, or -1
    const char* allowed; // "" lets every character in
    int maxBytes;
    const char* column;    // SQL expression of the stored text over `from`, or null
    const char* from;      // "<table> WHERE <the written row>"
    bool dropPercent;      // stored without "%"
    const char* whenEmpty; // stored instead of an empty text, or null
    const char* fill;      // typed when the field came out empty and the write needs it
    bool decimal = false;  // an amount or quantity: "," goes in as ".", one point at most
    bool date = false;     // the write needs a day that exists: `fill` when it holds none
    bool capitals = false; // a tax number: a small letter goes in as its capital
    // The write refuses what this says no to (a NIP, an account, a rate): `fill` then.
    bool (*takes)(const std::string& text) = nullptr;
};

// A window, the fields in the order a user fills them, and how its write goes.
struct Form {
    const char* name;
    uint32 command;
    const char* view;
    BTextControl* (*find)(BWindow* window, const Field& field);
    std::vector<Field> fields;
    const char* button;
    bool closes;
    // The rows the write adds or changes, hidden when comparing the rest of the file.
    std::vector<std::string> written;
};

BTextControl* ByName(BWindow* window, const Field& field)
{
    return kt::Find<BTextControl>(window, field.name);
}

BTextControl* ClientField(BWindow* window, const Field& field)
{
    auto* editor = dynamic_cast<NewClientWindow*>(window);
    return editor ? editor->Field(NewClientWindow::Column(field.index)) : nullptr;
}

BTextControl* ProductField(BWindow* window, const Field& field)
{
    auto* editor = dynamic_cast<NewProductWindow*>(window);
    return editor ? editor->TextField(NewProductWindow::Field(field.index)) : nullptr;
}

BTextControl* CompanyField(BWindow* window, const Field& field)
{
    auto* company = dynamic_cast<PreferencesFirma*>(window);
    return company ? company->Field(PreferencesFirma::Value(field.index)) : nullptr;
}

const char* const kDigits = "0123456789";
const char* const kDate = "0123456789-";
const char* const kDateField = "0123456789-."; // "." for the day-first form
const char* const kDecimal = "0123456789.";
const char* const kSomeDay = "2026-12-22";
const char* const kPhone = "09123456789()- +";
const char* const kNewInvoice = "documents WHERE id>1";
const char* const kNewLine = "documents_zamowienie WHERE id>1";
const char* const kNewClient = "clients WHERE id>1";
const char* const kNewProduct = "products WHERE id>1";
const char* const kCompany = "config WHERE id=1";
// What a rate field may hold: the letters of the rates FA(3) names, and a blank.
const char* const kRate = "0123456789% zZwWnNpPiIoOkKrRdDtTeExX";
const char* const kTaxNumber = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-. ";
const char* const kAccount = "0123456789- ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char* const kValidNip = "526-587-76-35";
const char* const kValidAccount = "PL61 1090 1014 0000 0712 1981 2874";

// A whole percentage, or a rate FA(3) names, spelled as it is stored.
bool IsRate(const std::string& text)
{
    std::string rate;
    for (char c : text)
        if (c != '%')
            rate += c;
    for (const char* named : {"zw", "np I", "np II", "oo", "0 KR", "0 WDT", "0 EX"})
        if (rate == named)
            return true;
    return !rate.empty() && rate.find_first_not_of("0123456789") == std::string::npos;
}

bool IsNip(const std::string& text)
{
    return text.find_first_not_of("0123456789-") == std::string::npos && Nip::IsValid(Nip::DigitsOf(text));
}

bool IsNipOrNone(const std::string& text) { return text.empty() || IsNip(text); }

bool IsAccountOrNone(const std::string& text) { return text.empty() || text == kValidAccount; }

const std::vector<Form>& Forms()
{
    static const std::vector<Form> forms = {
        {"invoice",
         kMsgAddDocument,
         "newdocumentdraw",
         ByName,
         {{"numer", -1, kDigits, 4, "substr(numer, 1, instr(numer, '/') - 1)", kNewInvoice, false,
           nullptr, "0042"},
          {"seria", -1, "", 10, "substr(numer, instr(numer, '/') + 1)", kNewInvoice, false, nullptr,
           "FV"},
          {"miejsce", -1, "", 50, "miejsce_wystawienia", kNewInvoice, false, nullptr, nullptr},
          {"DataW", -1, kDateField, 10, "data_wystawienia", kNewInvoice, false, nullptr, kSomeDay,
           false, true},
          {"DataS", -1, kDateField, 10, "data_sprzedazy", kNewInvoice, false, nullptr, kSomeDay,
           false, true},
          {"dataT", -1, kDateField, 10, nullptr, nullptr, false, nullptr, nullptr},
          {"ilosc", -1, kDecimal, 8, "ilosc", kNewLine, false, "0", nullptr, true},
          {"netto", -1, kDecimal, 12, "netto", kNewLine, false, "0.00", nullptr, true},
          {"vat", -1, kRate, 5, "vat", kNewLine, false, nullptr, "23", false, false, false, IsRate},
          {"pkwiu", -1, "0123456789-.", 20, "pkwiu", kNewLine, false, nullptr, "1.1"},
          {"jm", -1, "", 5, "jm", kNewLine, false, nullptr, "szt."}, // the longest unit, "godz."
          {"nazwa_produktu", -1, "", 100, "nazwa", kNewLine, false, nullptr, "Towar"}},
         "save",
         true,
         {"DELETE FROM documents WHERE id>1", "DELETE FROM documents_zamowienie WHERE id>1"}},
        {"client",
         kMsgAddClient,
         "newclientdraw",
         ClientField,
         {{"nazwa", NewClientWindow::kFirma, "", 100, "firma", kNewClient, false, nullptr, "Firma"},
          {"symbol", NewClientWindow::kSymbol, "", 20, "symbol", kNewClient, false, nullptr, "S"},
          {"nip", NewClientWindow::kNip, kTaxNumber, 20, "nip", kNewClient, false, nullptr, kValidNip,
           false, false, true, IsNip},
          {"ulica", NewClientWindow::kUlicaNr, "", 80, "ulica_nr", kNewClient, false, nullptr,
           "Ulica"},
          {"miasto", NewClientWindow::kMiasto, "", 40, "miasto", kNewClient, false, nullptr,
           "Miasto"},
          {"kod", NewClientWindow::kKod, kDate, 6, "kod", kNewClient, false, nullptr, "1"},
          {"imie", NewClientWindow::kImie, "", 20, "imie", kNewClient, false, nullptr, nullptr},
          {"nazwisko", NewClientWindow::kNazwisko, "", 30, "nazwisko", kNewClient, false, nullptr,
           nullptr},
          {"telefon", NewClientWindow::kTel, kPhone, 20, "tel", kNewClient, false, nullptr,
           nullptr},
          {"telkom", NewClientWindow::kTel2, kPhone, 20, "tel2", kNewClient, false, nullptr,
           nullptr},
          {"email", NewClientWindow::kEmail, "", 60, "email", kNewClient, false, nullptr, nullptr},
          {"www", NewClientWindow::kWww, "", 100, "www", kNewClient, false, nullptr, nullptr}},
         "save",
         true,
         {"DELETE FROM clients WHERE id>1"}},
        {"product",
         kMsgAddProduct,
         "newproductdraw",
         ProductField,
         {{"kod", NewProductWindow::kKod, "", 15, "kod", kNewProduct, false, nullptr, "K"},
          {"nazwa", NewProductWindow::kNazwa, "", 100, "nazwa", kNewProduct, false, nullptr,
           "Nazwa"},
          {"typ", NewProductWindow::kTyp, "", 15, "typ", kNewProduct, false, nullptr, nullptr},
          {"pkwiu", NewProductWindow::kPkwiu, "0123456789.-/", 20, "pkwiu", kNewProduct, false,
           nullptr, nullptr},
          {"jm", NewProductWindow::kJm, "", 5, "jm", kNewProduct, false, nullptr, nullptr},
          {"netto", NewProductWindow::kNetto, kDecimal, 10, "netto", kNewProduct, false, "0.00",
           nullptr, true},
          {"vat", NewProductWindow::kVat, kRate, 5, "vat", kNewProduct, true, "0", "23", false, false,
           false, [](const std::string& text) { return text.empty() || IsRate(text); }},
          {"brutto", NewProductWindow::kBrutto, kDecimal, 10, nullptr, nullptr, false, nullptr,
           nullptr, true},
          {"marza", NewProductWindow::kMarza, "0123456789.%", 6, "marza", kNewProduct, true, "0",
           nullptr, true},
          {"magazyn", NewProductWindow::kMagazyn, kDecimal, 10, "magazyn", kNewProduct, false, "0",
           nullptr, true}},
         "save",
         true,
         {"DELETE FROM products WHERE id>1"}},
        {"company data",
         kMsgCompanyData,
         "preffirmadraw",
         CompanyField,
         {{"nazwa", PreferencesFirma::kFirma, "", 100, "firma", kCompany, false, nullptr, nullptr},
          {"ulica", PreferencesFirma::kUlicaNr, "", 80, "ulica_nr", kCompany, false, nullptr,
           nullptr},
          {"kod", PreferencesFirma::kKod, kDate, 6, "kod", kCompany, false, nullptr, nullptr},
          {"miasto", PreferencesFirma::kMiasto, "", 50, "miasto", kCompany, false, nullptr,
           nullptr},
          {"nip", PreferencesFirma::kNip, kDate, 13, "nip", kCompany, false, nullptr, kValidNip, false,
           false, false, IsNipOrNone},
          {"imie", PreferencesFirma::kImie, "", 20, "imie", kCompany, false, nullptr, nullptr},
          {"nazwisko", PreferencesFirma::kNazwisko, "", 100, "nazwisko", kCompany, false, nullptr,
           nullptr},
          {"bank", PreferencesFirma::kBank, "", 80, "bank", kCompany, false, nullptr, nullptr},
          {"n_konta", PreferencesFirma::kNrKonta, kAccount, 42, "nr_konta", kCompany, false, nullptr,
           kValidAccount, false, false, true, IsAccountOrNone},
          {"n_konta", PreferencesFirma::kNrKonta2, kAccount, 42, "nr_konta2", kCompany, false, nullptr,
           kValidAccount, false, false, true, IsAccountOrNone},
          {"wystawienie", PreferencesFirma::kMWystawienia, "", 50, "m_wystawienia", kCompany, false,
           nullptr, nullptr},
          {"tel", PreferencesFirma::kTel, "0123456789- ()+", 20, "tel", kCompany, false, nullptr,
           nullptr}},
         "save",
         true,
         {"DELETE FROM config"}},
        {"VAT rates",
         kMsgVatRates,
         "stawkivatdraw",
         ByName,
         {{"nazwa", -1, "", 20, "nazwa", "StawkiVat WHERE id>5", true, nullptr, "N"},
          {"stawka", -1, kRate, 5, "stawka", "StawkiVat WHERE id>5", true, nullptr, "7", false, false,
           false, IsRate}},
         "add",
         false,
         {"DELETE FROM StawkiVat WHERE id>5"}},
        {"units",
         kMsgUnits,
         "jednostkidraw",
         ByName,
         {{"nazwa", -1, "", 20, "nazwa", "JednostkiMiary WHERE id>6", false, nullptr, "N"},
          {"jednostka", -1, "", 10, "jednostka", "JednostkiMiary WHERE id>6", false, nullptr, "j"}},
         "add",
         false,
         {"DELETE FROM JednostkiMiary WHERE id>6"}},
    };
    return forms;
}

// The hostile inputs; some are made to measure for the field's byte limit.
struct Input {
    const char* name;
    std::string (*text)(const Field& field);
};

std::string Repeat(const std::string& piece, size_t characters)
{
    std::string text;
    while (text.size() < characters)
        text += piece;
    return text.substr(0, characters); // the piece is ASCII where it is cut
}

const Input kInputs[] = {
    {"Quotes", [](const Field&) { return std::string("O'Brien \"Cudzysłów\" `1` 2"); }},
    {"Percent", [](const Field&) { return std::string("100% %s %n %d %%"); }},
    {"Comment", [](const Field&) { return std::string("x'); DROP TABLE clients;-- 3"); }},
    {"Tautology", [](const Field&) { return std::string("' OR 1=1 --"); }},
    {"Thousand", [](const Field&) { return Repeat("Zażółć 0123-45.67 (89) ", 1000); }},
    {"ControlCharacters",
     [](const Field&) {
         return std::string("a\tb\x01"
                            "c\x1b"
                            "d\x7f"
                            "e\r\nf5");
     }},
    {"BeyondBasicPlane", [](const Field&) { return std::string("Zażółć 🙂 ✓ 𝄞 9"); }},
    // What KSeF would refuse: a C1 control (U+0096) and Unicode noncharacters.
    {"KsefRefused", [](const Field&) { return std::string("a\xC2\x96" "b\xEF\xB7\x90" "c\xF0\x9F\xBF\xBF" "d7"); }},
    // One byte short of the limit, then a two-byte letter that cannot fit, then one more.
    {"PolishAtTheLimit",
     [](const Field& field) { return std::string(size_t(field.maxBytes - 1), '1') + "ą2"; }},
    {"PolishLettersOnly",
     [](const Field& field) { return Repeat("ł", size_t(field.maxBytes) + 2); }},
    {"Blanks", [](const Field&) { return std::string("  Łódź 12  "); }},
    // Amounts far beyond any invoice: every price and quantity field full of nines.
    {"HugeNumbers", [](const Field&) { return std::string(40, '9') + ".99"; }},
};

// UTF-8 to code points (the inputs are well formed).
std::u32string CodePoints(const std::string& text)
{
    std::u32string points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; k++)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points += point;
        i += size_t(length);
    }
    return points;
}

std::string Utf8(char32_t point)
{
    std::string out;
    if (point < 0x80) {
        out += char(point);
    } else if (point < 0x800) {
        out += char(0xC0 | (point >> 6));
        out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += char(0xE0 | (point >> 12));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    } else {
        out += char(0xF0 | (point >> 18));
        out += char(0x80 | ((point >> 12) & 0x3F));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    }
    return out;
}

bool IsLetIn(const Field& field, char32_t point)
{
    if (point < 0x20 || (point >= 0x7F && point <= 0x9F))
        return false; // control characters never go into a one-line field
    if ((point >= 0xFDD0 && point <= 0xFDEF) || (point & 0xFFFE) == 0xFFFE)
        return false; // nor the noncharacters, which KSeF refuses
    return *field.allowed == '\0' || CodePoints(field.allowed).find(point) != std::u32string::npos;
}

// A field's own rules: a small letter goes into a capitals field as its capital; a
// decimal field's comma is its point, and a second point stays out.
bool TakesByItsRules(const Field& field, const std::string& text, char32_t* point)
{
    if (field.capitals && *point >= 'a' && *point <= 'z')
        *point -= 'a' - 'A';
    if (!field.decimal)
        return true;
    if (*point == ',')
        *point = '.';
    return *point != '.' || text.find('.') == std::string::npos;
}

// What the field holds after the input was typed key by key: each character the field
// lets in goes in while it fits.
std::string AfterTyping(const Field& field, const std::string& input)
{
    std::string text;
    for (char32_t point : CodePoints(input)) {
        if (!TakesByItsRules(field, text, &point))
            continue;
        const std::string character = Utf8(point);
        if (IsLetIn(field, point) && text.size() + character.size() <= size_t(field.maxBytes))
            text += character;
    }
    return text;
}

// What the field holds after the input was pasted: line breaks and tabs become blanks,
// the other characters the field refuses are left out, and the text is cut at the last
// whole character that fits.
std::string AfterPasting(const Field& field, const std::string& input)
{
    std::string lines = input; // a "\r\n" line break is one break: one blank
    for (size_t at; (at = lines.find("\r\n")) != std::string::npos;)
        lines.erase(at, 1);
    std::string text;
    for (char32_t point : CodePoints(lines)) {
        if (point == '\n' || point == '\t' || point == '\r')
            point = ' ';
        if (!TakesByItsRules(field, text, &point) || !IsLetIn(field, point))
            continue;
        const std::string character = Utf8(point);
        if (text.size() + character.size() > size_t(field.maxBytes))
            break;
        text += character;
    }
    return text;
}

std::string Stored(const Field& field, const std::string& text)
{
    std::string stored;
    for (char c : text) {
        if (!(field.dropPercent && c == '%'))
            stored += c;
    }
    return stored.empty() && field.whenEmpty ? field.whenEmpty : stored;
}

enum class Way { Typed, Pasted };

struct Case {
    size_t form;
    size_t input;
    Way way;
};

std::string NameOf(const Case& test)
{
    std::string name = Forms()[test.form].name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name + "_" + kInputs[test.input].name + (test.way == Way::Typed ? "_Typed" : "_Pasted");
}

std::string CaseName(const ::testing::TestParamInfo<Case>& param)
{
    return NameOf(param.param);
}

void PrintTo(const Case& test, std::ostream* out)
{
    *out << NameOf(test);
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (size_t form = 0; form < Forms().size(); form++)
        for (size_t input = 0; input < std::size(kInputs); input++)
            for (Way way : {Way::Typed, Way::Pasted})
                cases.push_back({form, input, way});
    return cases;
}

class BadInputTest : public ProgramFixture, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        MakeDataFile();
        Start();
    }

    // Puts the input into the field as the case says and leaves the field (a commit).
    static void Enter(BTextControl* field, const std::string& input, Way way)
    {
        kt::ClearText(field);
        if (way == Way::Typed)
            kt::Type(field, input);
        else
            kt::Paste(field, input);
        kt::Press(field, kt::Key::Tab);
        kt::RunUntilIdle();
    }

    // The rest of the file, with the written rows hidden.
    std::string Rest(const Form& form) { return DumpWithout(form.written); }
};

TEST_P(BadInputTest, FieldHoldsWhatItLetsInAndTheSaveStoresExactlyThat)
{
    const Form& form = Forms()[GetParam().form];
    const Input& input = kInputs[GetParam().input];
    const std::string rest = Rest(form);

    BWindow* window = Open(form.command, form.view);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> held(form.fields.size());
    for (size_t i = 0; i < form.fields.size(); i++) {
        const Field& field = form.fields[i];
        SCOPED_TRACE(field.name);
        BTextControl* control = form.find(window, field);
        ASSERT_NE(control, nullptr);
        const std::string text = input.text(field);
        // Enter in a line's field adds the line (the editor's tests show it): typed here,
        // the line break stays out.
        std::string typed = text;
        if (field.from != nullptr && std::string(field.from) == kNewLine && GetParam().way == Way::Typed)
            typed.erase(std::remove(typed.begin(), typed.end(), '\n'), typed.end());
        Enter(control, typed, GetParam().way);
        EXPECT_EQ(control->Text(), GetParam().way == Way::Typed ? AfterTyping(field, text)
                                                                : AfterPasting(field, text));
        const bool needsDay = field.date && !IsCalendarDate(control->Text());
        const bool refused = field.takes != nullptr && !field.takes(control->Text());
        if ((*control->Text() == '\0' || needsDay || refused) && field.fill != nullptr)
            Enter(control, field.fill, Way::Typed);
        held[i] = control->Text();
    }
    if (form.command == kMsgAddDocument) {
        auto* buyers = kt::Find<BChooserField>(window, "fnabywca");
        ASSERT_NE(buyers, nullptr);
        buyers->Choose(0);
        kt::Click(kt::FindView(window, "add"));
        kt::RunUntilIdle();
    }
    // The texts the fields hold when the button is pressed are the ones stored (a price
    // field may have been recomputed from another meanwhile).
    for (size_t i = 0; i < form.fields.size(); i++) {
        if (BTextControl* control = form.find(window, form.fields[i]); *control->Text() != '\0')
            held[i] = control->Text();
    }
    kt::Click(kt::FindView(window, form.button));
    kt::RunUntilIdle();

    EXPECT_EQ(fAlerts.Count(), 0u);
    EXPECT_EQ(kt::IsLive(window), !form.closes) << "the write did not go through";
    SqliteFile db(Path());
    for (size_t i = 0; i < form.fields.size(); i++) {
        const Field& field = form.fields[i];
        if (field.column == nullptr)
            continue;
        const SqliteFile::Rows rows =
            db.Query(std::string("SELECT ") + field.column + " FROM " + field.from);
        ASSERT_EQ(rows.size(), 1u) << field.name << ": one row written";
        EXPECT_EQ(rows[0][0].value_or("<NULL>"), Stored(field, held[i])) << field.name;
    }
    EXPECT_EQ(Rest(form), rest) << "something else changed";

    // The saved invoice's page draws what was stored.
    if (form.command == kMsgAddDocument) {
        auto* preview = new PrintReviewWindow(fMain->Frame(), 2, false, true);
        preview->Show();
        kt::RunUntilIdle();
        const DrawRecorder page = kt::Record(kt::FindView(preview, "printview"));
        const std::string name = db.Value("SELECT nazwa FROM documents_zamowienie WHERE id>1");
        bool drawn = false;
        for (const std::string& text : page.Texts())
            drawn = drawn || text.find(name.substr(0, 10)) != std::string::npos;
        EXPECT_TRUE(drawn) << "the line's name is not on the page: " << name;
        EXPECT_EQ(fAlerts.Count(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryField, BadInputTest, ::testing::ValuesIn(AllCases()), CaseName);

} // namespace
