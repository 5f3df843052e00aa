#include "ksef/Fa3Builder.h"

#include "ksef/BankAccount.h"
#include "ksef/BuyerId.h"
#include "ksef/Decimal.h"
#include "ksef/InvoiceFigures.h"
#include "ksef/Nip.h"
#include "ksef/XmlWriter.h"

namespace {

const char* const kNamespace = "http://crd.gov.pl/wzor/2025/06/25/13775/";

ZeroRateKind KindOf(Fa3Builder::ZeroRate zero)
{
    switch (zero) {
    case Fa3Builder::ZeroRate::kWDT:
        return ZeroRateKind::kWDT;
    case Fa3Builder::ZeroRate::kEX:
        return ZeroRateKind::kEX;
    default:
        return ZeroRateKind::kKR;
    }
}

// XML Schema tokens collapse white space; a text of blanks is empty.
std::string Collapse(const std::string& text)
{
    bool plain = text.empty() || (text.front() != ' ' && text.back() != ' ');
    for (size_t i = 0; plain && i < text.size(); i++)
        plain = !(text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                  (text[i] == ' ' && text[i + 1] == ' '));
    if (plain)
        return text;
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

size_t CharCount(const std::string& utf8)
{
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            n++;
    return n;
}

// Checks a text for the document: valid characters and at most maxChars after
// collapsing. Empty results are the caller's to judge.
bool CleanText(const std::string& what, const std::string& raw, size_t maxChars, std::string* out,
               std::string* reason)
{
    if (!XmlWriter::IsValidText(raw)) {
        *reason = "niedozwolone znaki w polu " + what;
        return false;
    }
    *out = Collapse(raw);
    // Bytes never undercount characters: count only long texts.
    if (out->size() > maxChars && CharCount(*out) > maxChars) {
        *reason = "pole " + what + " dłuższe niż " + std::to_string(maxChars) + " znaków";
        return false;
    }
    return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// True for "YYYY-MM-DD" naming a real day between min and max (same form).
bool IsDateInRange(const std::string& text, const char* min, const char* max)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int value[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; part++)
        for (size_t i = starts[part]; i < starts[part] + lengths[part]; i++) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value[part] = value[part] * 10 + (text[i] - '0');
        }
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = value[0], month = value[1], day = value[2];
    if (month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0))
        return false;
    return text >= min && text <= max;
}

// Why a number field cannot be written: not a number at all, or too many digits.
std::string NumberReason(const std::string& what, const std::string& text, int maxInteger)
{
    if (Decimal::IsPlain(text))
        return what + " przekracza " + std::to_string(maxInteger) +
               " cyfr przed przecinkiem: \"" + text + "\"";
    return what + " nie jest liczbą: \"" + text + "\"";
}

// A sum already checked with FitsAmount, as FA(3) writes it.
std::string AmountText(Decimal::Wide grosze)
{
    return Decimal::FromGrosze(static_cast<int64_t>(grosze));
}

std::string Position(size_t index) { return "pozycja " + std::to_string(index + 1) + ": "; }

} // namespace

Fa3Builder::Options Fa3Builder::Options::At(std::time_t now)
{
    std::tm utc{}, local{};
    gmtime_r(&now, &utc);
    localtime_r(&now, &local);
    char created[32], today[16];
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    Options options;
    options.createdAt = created;
    options.today = today;
    return options;
}

bool Fa3Builder::ParseZeroRate(const std::string& text, ZeroRate* rate)
{
    std::string upper;
    for (char c : text)
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::pair<const char*, ZeroRate> kinds[] = {
        {"KR", ZeroRate::kKR}, {"WDT", ZeroRate::kWDT}, {"EX", ZeroRate::kEX}};
    for (const auto& [name, kind] : kinds)
        if (upper == name) {
            *rate = kind;
            return true;
        }
    return false;
}

Fa3Builder::Fa3Builder(const KsefSeller& seller, const Options& options)
    : fSeller(seller), fOptions(options)
{
    if (fOptions.today.empty())
        fOptions.today = fOptions.createdAt.substr(0, 10);
    Prepare();
}

void Fa3Builder::Prepare()
{
    XmlWriter prefix(1);
    if (WriteHeader(&prefix, &fSellerError) && WriteSeller(&prefix, &fSellerError))
        fPrefix = prefix.Text();
    for (bool exempt : {false, true}) {
        XmlWriter adnotacje(2);
        WriteAdnotacje(&adnotacje, exempt);
        fAdnotacje[exempt] = adnotacje.Text();
    }
}

bool Fa3Builder::Build(const KsefInvoice& invoice, std::string* xml, std::string* reason) const
{
    if (fPrefix.empty()) {
        *reason = fSellerError;
        return false;
    }
    BuyerId buyer;
    if (!buyer.Parse(invoice.nabywca_nip, reason))
        return false;
    ZeroRate zero = fOptions.zeroRate;
    if (zero == ZeroRate::kByBuyer)
        zero = buyer.GetKind() == BuyerId::kVatUe   ? ZeroRate::kWDT
               : buyer.GetKind() == BuyerId::kOther ? ZeroRate::kEX
                                                    : ZeroRate::kKR;
    XmlWriter out;
    out.Open("Faktura", {{"xmlns", kNamespace}});
    out.Fragment(fPrefix);
    if (!WriteBuyer(&out, invoice, buyer, reason) || !WriteFa(&out, invoice, zero, reason))
        return false;
    out.Close();
    *xml = out.Take();
    return true;
}

bool Fa3Builder::WriteHeader(XmlWriter* out, std::string* reason) const
{
    if (fOptions.createdAt.size() != 20 || fOptions.createdAt < "2025-09-01T00:00:00Z" ||
        fOptions.createdAt > "2050-01-01T23:59:59Z") {
        *reason = "data wytworzenia poza zakresem FA(3): " + fOptions.createdAt;
        return false;
    }
    out->Open("Naglowek");
    out->Element("KodFormularza", "FA", {{"kodSystemowy", "FA (3)"}, {"wersjaSchemy", "1-0E"}});
    out->Element("WariantFormularza", "3");
    out->Element("DataWytworzeniaFa", fOptions.createdAt);
    out->Element("SystemInfo", "Kolvex");
    out->Close();
    return true;
}

// Adres: AdresL1 the street, AdresL2 "postal code town"; with no street the town line
// is AdresL1 itself, so a village address without a street is kept.
static bool WriteAddress(XmlWriter* out, const std::string& who, const std::string& country,
                         const std::string& street, const std::string& code,
                         const std::string& town, bool required, std::string* reason)
{
    std::string line1, line2;
    if (!CleanText("adres " + who, street, 512, &line1, reason) ||
        !CleanText("kod i miasto " + who, code + " " + town, 512, &line2, reason))
        return false;
    if (line1.empty())
        line1.swap(line2);
    if (line1.empty()) {
        if (required)
            *reason = "brak adresu " + who;
        return !required;
    }
    out->Open("Adres");
    out->Element("KodKraju", country);
    out->Element("AdresL1", line1);
    if (!line2.empty())
        out->Element("AdresL2", line2);
    out->Close();
    return true;
}

bool Fa3Builder::WriteSeller(XmlWriter* out, std::string* reason) const
{
    std::string nip = Nip::DigitsOf(fSeller.nip);
    if (!Nip::IsValid(nip)) {
        *reason = "nieprawidłowy NIP sprzedawcy: \"" + fSeller.nip + "\"";
        return false;
    }
    std::string name;
    if (!CleanText("nazwa sprzedawcy", fSeller.firma, 512, &name, reason))
        return false;
    if (name.empty()) {
        *reason = "brak nazwy sprzedawcy";
        return false;
    }
    out->Open("Podmiot1");
    out->Open("DaneIdentyfikacyjne");
    out->Element("NIP", nip);
    out->Element("Nazwa", name);
    out->Close();
    if (!WriteAddress(out, "sprzedawcy", "PL", fSeller.ulica_nr, fSeller.kod, fSeller.miasto,
                      true, reason))
        return false;
    out->Close();
    return true;
}

bool Fa3Builder::WriteBuyer(XmlWriter* out, const KsefInvoice& invoice, const BuyerId& buyer,
                            std::string* reason) const
{
    std::string name, otherId;
    if (!CleanText("nazwa nabywcy", invoice.nabywca_nazwa, 512, &name, reason))
        return false;
    // FA(3) lets the name out only for cases this program does not issue.
    if (name.empty()) {
        *reason = "brak nazwy nabywcy";
        return false;
    }
    if (buyer.GetKind() == BuyerId::kOther &&
        !CleanText("NIP nabywcy", buyer.Number(), 50, &otherId, reason))
        return false;
    out->Open("Podmiot2");
    out->Open("DaneIdentyfikacyjne");
    switch (buyer.GetKind()) {
    case BuyerId::kNip:
        out->Element("NIP", buyer.Number());
        break;
    case BuyerId::kVatUe:
        out->Element("KodUE", buyer.Prefix());
        out->Element("NrVatUE", buyer.Number());
        break;
    case BuyerId::kOther:
        out->Element("KodKraju", buyer.Prefix());
        out->Element("NrID", otherId);
        break;
    case BuyerId::kNone:
        out->Element("BrakID", "1");
        break;
    }
    out->Element("Nazwa", name);
    out->Close();
    if (!WriteAddress(out, "nabywcy", buyer.Country(), invoice.nabywca_adres,
                      invoice.nabywca_kod, invoice.nabywca_miasto, false, reason))
        return false;
    out->Element("JST", "2");
    out->Element("GV", "2");
    out->Close();
    return true;
}

bool Fa3Builder::CheckDates(const KsefInvoice& invoice, std::string* reason) const
{
    if (invoice.data_wystawienia.empty()) {
        *reason = "brak daty wystawienia";
        return false;
    }
    if (!IsDateInRange(invoice.data_wystawienia, "2006-01-01", "2050-01-01")) {
        *reason = "nieprawidłowa data wystawienia: \"" + invoice.data_wystawienia + "\"";
        return false;
    }
    // KSeF refuses an issue date after the day it receives the invoice.
    if (invoice.data_wystawienia > fOptions.today) {
        *reason = "data wystawienia " + invoice.data_wystawienia +
                  " jest późniejsza niż dzisiejsza (" + fOptions.today + ")";
        return false;
    }
    if (!invoice.data_sprzedazy.empty() &&
        !IsDateInRange(invoice.data_sprzedazy, "2006-01-01", "2050-01-01")) {
        *reason = "nieprawidłowa data sprzedaży: \"" + invoice.data_sprzedazy + "\"";
        return false;
    }
    return true;
}

bool Fa3Builder::Sum(const KsefInvoice& invoice, ZeroRate zero, InvoiceFigures* figures,
                     std::string* reason) const
{
    if (!figures->Compute(invoice, KindOf(zero), reason))
        return false;
    if (figures->Exempt()) {
        std::string basis;
        if (!CleanText("podstawa zwolnienia", fOptions.zwBasis, 256, &basis, reason))
            return false;
        if (basis.empty()) {
            *reason = fOptions.missingZwBasis;
            return false;
        }
    }
    // A negative invoice is a correction (FA KOR), which is not an invoice of type VAT.
    if (figures->Total() < 0) {
        *reason = "ujemna kwota należności ogółem: " + AmountText(figures->Total()) +
                  " (faktura korygująca KOR nie jest jeszcze obsługiwana)";
        return false;
    }
    return true;
}

bool Fa3Builder::WriteFa(XmlWriter* out, const KsefInvoice& invoice, ZeroRate zero,
                         std::string* reason) const
{
    std::string number, place;
    if (!CleanText("numer", invoice.numer, 256, &number, reason) ||
        !CleanText("miejsce wystawienia", invoice.miejsce_wystawienia, 256, &place, reason))
        return false;
    if (number.empty()) {
        *reason = "brak numeru faktury";
        return false;
    }
    InvoiceFigures figures;
    if (!CheckDates(invoice, reason) || !Sum(invoice, zero, &figures, reason))
        return false;

    out->Open("Fa");
    out->Element("KodWaluty", "PLN");
    out->Element("P_1", invoice.data_wystawienia);
    if (!place.empty())
        out->Element("P_1M", place);
    out->Element("P_2", number);
    // The date of sale is given only where it differs from the date of issue.
    if (!invoice.data_sprzedazy.empty() && invoice.data_sprzedazy != invoice.data_wystawienia)
        out->Element("P_6", invoice.data_sprzedazy);
    // One field pair per group of rates, in FA(3)'s order.
    size_t rateCount = 0;
    const VatRate* rates = VatRate::All(&rateCount);
    int written = 0;
    for (size_t i = 0; i < rateCount; i++) {
        const int group = rates[i].group;
        if (!figures.GroupUsed(group) || group == written)
            continue;
        written = group;
        out->Element(rates[i].NetField(KindOf(zero)), AmountText(figures.GroupNet(group)));
        if (!rates[i].VatField().empty())
            out->Element(rates[i].VatField(), AmountText(figures.GroupVat(group)));
    }
    out->Element("P_15", AmountText(figures.Total()));
    out->Fragment(fAdnotacje[figures.Exempt()]);
    out->Element("RodzajFaktury", "VAT");
    if (!WriteLines(out, invoice, zero, reason) || !WritePayment(out, invoice, reason))
        return false;
    out->Close();
    return true;
}

bool Fa3Builder::WriteLines(XmlWriter* out, const KsefInvoice& invoice, ZeroRate zero,
                            std::string* reason) const
{
    for (size_t i = 0; i < invoice.lines.size(); i++) {
        const KsefLine& line = invoice.lines[i];
        std::string name, unit, quantity, price;
        if (!CleanText("nazwa pozycji", line.nazwa, 512, &name, reason) ||
            !CleanText("jednostka miary", line.jm, 256, &unit, reason))
            return false;
        if (!Decimal::Canonical(line.ilosc, 16, 6, &quantity)) {
            *reason = Position(i) + NumberReason("ilość", line.ilosc, 16);
            return false;
        }
        if (!Decimal::Canonical(line.netto, 14, 8, &price)) {
            *reason = Position(i) + NumberReason("cena netto", line.netto, 14);
            return false;
        }
        int64_t grosze = 0;
        Decimal::ToGrosze(line.suma_netto, &grosze); // checked while summing
        out->Open("FaWiersz");
        out->Element("NrWierszaFa", std::to_string(i + 1));
        if (!name.empty())
            out->Element("P_7", name);
        if (!unit.empty())
            out->Element("P_8A", unit);
        out->Element("P_8B", quantity);
        out->Element("P_9A", price);
        out->Element("P_11", Decimal::FromGrosze(grosze));
        out->Element("P_12", VatRate::Find(line.vat)->P12(KindOf(zero)));
        out->Close();
    }
    return true;
}

void Fa3Builder::WriteAdnotacje(XmlWriter* out, bool exempt) const
{
    out->Open("Adnotacje");
    out->Element("P_16", "2");
    out->Element("P_17", "2");
    out->Element("P_18", "2");
    out->Element("P_18A", "2");
    out->Open("Zwolnienie");
    if (exempt) {
        out->Element("P_19", "1");
        out->Element("P_19A", Collapse(fOptions.zwBasis));
    } else {
        out->Element("P_19N", "1");
    }
    out->Close();
    out->Open("NoweSrodkiTransportu");
    out->Element("P_22N", "1");
    out->Close();
    out->Element("P_23", "2");
    out->Open("PMarzy");
    out->Element("P_PMarzyN", "1");
    out->Close();
    out->Close();
}

bool Fa3Builder::WritePayment(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const
{
    bool transfer = invoice.forma_platnosci == "1";
    std::string account = Nip::DigitsOf(fSeller.nr_konta);
    std::string bank;
    if (transfer) {
        if (!IsDateInRange(invoice.dueDate, "2016-07-01", "2050-01-01")) {
            *reason = "nieprawidłowy termin płatności: \"" + invoice.dueDate + "\"";
            return false;
        }
        if (!account.empty() && (account.size() < 10 || account.size() > 34)) {
            *reason = "nieprawidłowy numer rachunku sprzedawcy: \"" + fSeller.nr_konta + "\"";
            return false;
        }
        // A typo in the account sends the buyer's money elsewhere.
        if (!account.empty() && !BankAccount::ChecksOut(account)) {
            *reason = "numer rachunku sprzedawcy ma błędne cyfry kontrolne: \"" +
                      fSeller.nr_konta + "\"";
            return false;
        }
        if (!CleanText("nazwa banku", fSeller.bank, 256, &bank, reason))
            return false;
    }
    out->Open("Platnosc");
    if (transfer) {
        out->Open("TerminPlatnosci");
        out->Element("Termin", invoice.dueDate);
        out->Close();
        out->Element("FormaPlatnosci", "6");
        if (!account.empty()) {
            out->Open("RachunekBankowy");
            out->Element("NrRB", account);
            if (!bank.empty())
                out->Element("NazwaBanku", bank);
            out->Close();
        }
    } else {
        out->Element("FormaPlatnosci", "1");
    }
    out->Close();
    return true;
}
