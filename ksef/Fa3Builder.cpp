#include "ksef/Fa3Builder.h"

#include <iterator>
#include <map>

#include "ksef/Decimal.h"
#include "ksef/Nip.h"
#include "ksef/XmlWriter.h"

namespace {

const char* const kNamespace = "http://crd.gov.pl/wzor/2025/06/25/13775/";

// The stored rates FA(3) knows, and where their sums go.
struct RateInfo {
    const char* stored;
    int percent;
    int group; // 1, 2, 3: P_13_n/P_14_n; 6: P_13_6_1; 7: P_13_7
    const char* p12;
};

const RateInfo kRates[] = {
    {"23", 23, 1, "23"}, {"22", 22, 1, "22"}, {"8", 8, 2, "8"},     {"7", 7, 2, "7"},
    {"5", 5, 3, "5"},    {"0", 0, 6, "0 KR"}, {"zw", 0, 7, "zw"},
};

const RateInfo* FindRate(const std::string& stored)
{
    for (const RateInfo& rate : kRates)
        if (stored == rate.stored)
            return &rate;
    return nullptr;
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

} // namespace

Fa3Builder::Fa3Builder(const KsefSeller& seller, const Options& options)
    : fSeller(seller), fOptions(options)
{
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
    XmlWriter out;
    out.Open("Faktura", {{"xmlns", kNamespace}});
    out.Fragment(fPrefix);
    if (!WriteBuyer(&out, invoice, reason) || !WriteFa(&out, invoice, reason))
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

// Adres: AdresL1 the street, AdresL2 "postal code town" when there is one.
static bool WriteAddress(XmlWriter* out, const std::string& who, const std::string& street,
                         const std::string& code, const std::string& town, bool required,
                         std::string* reason)
{
    std::string line1, line2;
    if (!CleanText("adres " + who, street, 512, &line1, reason) ||
        !CleanText("kod i miasto " + who, code + " " + town, 512, &line2, reason))
        return false;
    if (line1.empty()) {
        if (required)
            *reason = "brak adresu " + who;
        return !required;
    }
    out->Open("Adres");
    out->Element("KodKraju", "PL");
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
    if (!WriteAddress(out, "sprzedawcy", fSeller.ulica_nr, fSeller.kod, fSeller.miasto, true,
                      reason))
        return false;
    out->Close();
    return true;
}

bool Fa3Builder::WriteBuyer(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const
{
    std::string nip = Nip::DigitsOf(invoice.nabywca_nip);
    if (!nip.empty() && !Nip::IsValid(nip)) {
        *reason = "nieprawidłowy NIP nabywcy: \"" + invoice.nabywca_nip + "\"";
        return false;
    }
    std::string name;
    if (!CleanText("nazwa nabywcy", invoice.nabywca_nazwa, 512, &name, reason))
        return false;
    out->Open("Podmiot2");
    out->Open("DaneIdentyfikacyjne");
    if (nip.empty())
        out->Element("BrakID", "1");
    else
        out->Element("NIP", nip);
    if (!name.empty())
        out->Element("Nazwa", name);
    out->Close();
    if (!WriteAddress(out, "nabywcy", invoice.nabywca_adres, invoice.nabywca_kod,
                      invoice.nabywca_miasto, false, reason))
        return false;
    out->Element("JST", "2");
    out->Element("GV", "2");
    out->Close();
    return true;
}

bool Fa3Builder::WriteFa(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const
{
    std::string number, place;
    if (!CleanText("numer", invoice.numer, 256, &number, reason) ||
        !CleanText("miejsce wystawienia", invoice.miejsce_wystawienia, 256, &place, reason))
        return false;
    if (number.empty()) {
        *reason = "brak numeru faktury";
        return false;
    }
    if (invoice.data_wystawienia.empty()) {
        *reason = "brak daty wystawienia";
        return false;
    }
    if (!IsDateInRange(invoice.data_wystawienia, "2006-01-01", "2050-01-01")) {
        *reason = "nieprawidłowa data wystawienia: \"" + invoice.data_wystawienia + "\"";
        return false;
    }
    bool hasSaleDate = !invoice.data_sprzedazy.empty();
    if (hasSaleDate && !IsDateInRange(invoice.data_sprzedazy, "2006-01-01", "2050-01-01")) {
        *reason = "nieprawidłowa data sprzedaży: \"" + invoice.data_sprzedazy + "\"";
        return false;
    }

    // Sums per stored rate first: the VAT of a rate is rounded once, on its net sum.
    int64_t netPerRate[std::size(kRates)] = {};
    bool rateUsed[std::size(kRates)] = {};
    bool exempt = false;
    for (size_t i = 0; i < invoice.lines.size(); i++) {
        const KsefLine& line = invoice.lines[i];
        const RateInfo* rate = FindRate(line.vat);
        std::string position = "pozycja " + std::to_string(i + 1) + ": ";
        if (!rate) {
            *reason = position + "stawka VAT nieznana w FA(3): \"" + line.vat + "\"";
            return false;
        }
        int64_t net;
        if (!Decimal::ToGrosze(line.suma_netto, &net)) {
            *reason = position + "wartość netto nie jest liczbą: \"" + line.suma_netto + "\"";
            return false;
        }
        netPerRate[rate - kRates] += net;
        rateUsed[rate - kRates] = true;
        exempt = exempt || rate->group == 7;
    }
    if (exempt && Collapse(fOptions.zwBasis).empty()) {
        *reason = "pozycja ze stawką zw wymaga podstawy zwolnienia (--zw-basis)";
        return false;
    }

    out->Open("Fa");
    out->Element("KodWaluty", "PLN");
    out->Element("P_1", invoice.data_wystawienia);
    if (!place.empty())
        out->Element("P_1M", place);
    out->Element("P_2", number);
    if (hasSaleDate)
        out->Element("P_6", invoice.data_sprzedazy);

    std::map<int, int64_t> groupNet, groupVat;
    int64_t totalNet = 0, totalVat = 0;
    for (size_t i = 0; i < std::size(kRates); i++) {
        if (!rateUsed[i])
            continue;
        int64_t vat = Decimal::PercentOf(netPerRate[i], kRates[i].percent);
        groupNet[kRates[i].group] += netPerRate[i];
        groupVat[kRates[i].group] += vat;
        totalNet += netPerRate[i];
        totalVat += vat;
    }
    for (int group : {1, 2, 3}) {
        if (!groupNet.count(group))
            continue;
        out->Element("P_13_" + std::to_string(group), Decimal::FromGrosze(groupNet[group]));
        out->Element("P_14_" + std::to_string(group), Decimal::FromGrosze(groupVat[group]));
    }
    if (groupNet.count(6))
        out->Element("P_13_6_1", Decimal::FromGrosze(groupNet[6]));
    if (groupNet.count(7))
        out->Element("P_13_7", Decimal::FromGrosze(groupNet[7]));
    out->Element("P_15", Decimal::FromGrosze(totalNet + totalVat));
    out->Fragment(fAdnotacje[exempt]);
    out->Element("RodzajFaktury", "VAT");
    if (!WriteLines(out, invoice, reason) || !WritePayment(out, invoice, reason))
        return false;
    out->Close();
    return true;
}

bool Fa3Builder::WriteLines(XmlWriter* out, const KsefInvoice& invoice, std::string* reason) const
{
    for (size_t i = 0; i < invoice.lines.size(); i++) {
        const KsefLine& line = invoice.lines[i];
        std::string position = "pozycja " + std::to_string(i + 1) + ": ";
        std::string name, unit, quantity, price, net;
        if (!CleanText("nazwa pozycji", line.nazwa, 512, &name, reason) ||
            !CleanText("jednostka miary", line.jm, 256, &unit, reason))
            return false;
        if (!Decimal::Canonical(line.ilosc, 16, 6, &quantity)) {
            *reason = position + "ilość nie jest liczbą: \"" + line.ilosc + "\"";
            return false;
        }
        if (!Decimal::Canonical(line.netto, 14, 8, &price)) {
            *reason = position + "cena netto nie jest liczbą: \"" + line.netto + "\"";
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
        out->Element("P_12", FindRate(line.vat)->p12);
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
