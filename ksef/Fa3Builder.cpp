/*
 * Turns a stored invoice into an FA(3) document through a chain of decisions, each filling its
 * part of Fa3Document or stopping with a Polish reason. The constructor decides the seller once
 * and renders two XML prefixes, without and with the seller's PL prefix; Build picks one of them,
 * while Decide copies the seller into the document. Both run DecideInvoice, which hands
 * corrections to CorrectionDecision and otherwise settles buyer, header, figures, lines, notes and
 * payment in that order, because later steps read what earlier ones stored. While printing,
 * Refuse, Clean and CheckDates let pass what would stop the file.
 */
#include "ksef/Fa3Builder.h"

#include <cstdio>

#include "ksef/BankAccount.h"
#include "ksef/BuyerId.h"
#include "ksef/CountryCodes.h"
#include "ksef/CorrectionDecision.h"
#include "ksef/Decimal.h"
#include "ksef/InvoiceFigures.h"
#include "ksef/Nip.h"
#include "ksef/Fa3Writer.h"
#include "ksef/XmlWriter.h"
#include "platform/interface/UnwantedCharacters.h"

namespace {

// kByBuyer has no counterpart and would end as kKR through the default, so ZeroKindFor handles it
// before calling here.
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
    // text[i + 1] stays inside the text: the last character is known not to be a space, so a space
    // found here has a successor.
    for (size_t i = 0; plain && i < text.size(); i++)
        plain = !(text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                  (text[i] == ' ' && text[i + 1] == ' '));
    if (plain)
        return text;
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A run of blanks is only remembered, then written as one space before the next
            // character. Leading blanks (out still empty) and trailing ones (no next character)
            // thus vanish: "  a \t b " becomes "a b".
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

// Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others counts characters:
// "zł" has 3 bytes and gives 2.
size_t CharCount(const std::string& utf8)
{
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            n++;
    return n;
}

// "U+0096"
std::string CodePointText(uint32 codePoint)
{
    // Room for the widest case: "U+", eight hex digits of a 32-bit value and the terminator take
    // 11 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

// Checks a text for the document: valid UTF-8 without a character KSeF refuses (which
// XML would take), at most maxChars after collapsing. Empty results are the caller's to
// judge.
bool CleanText(const std::string& what, const std::string& raw, size_t maxChars, std::string* out,
               std::string* reason)
{
    uint32 unwanted = 0;
    // This refusal leaves *out as it was, while the length refusal below leaves the overlong text
    // in it, so *out means nothing after false.
    if (UnwantedCharacters::Find(raw, &unwanted)) {
        *reason = unwanted == UnwantedCharacters::kNotUtf8
                      ? "niedozwolone znaki w polu " + what
                      : "niedozwolony znak " + CodePointText(unwanted) + " w polu " + what;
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
    // Settles length and dashes first, so the fixed offsets below lie within the text.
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
    // The month is checked before it indexes kDays. February gains a day in leap years: 2024-02-29
    // passes, 2025-02-29 does not.
    if (month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0))
        return false;
    // With the year first and every part of fixed width, comparing the texts compares the dates;
    // both limits are included.
    return text >= min && text <= max;
}

// Why a number field cannot be written: not a number at all, or too many digits.
std::string NumberReason(const std::string& what, const std::string& text, int maxInteger)
{
    // Meant for a text Decimal::Canonical has just refused. That has two causes, so a text that is
    // plain must have too many integer digits.
    if (Decimal::IsPlain(text))
        return what + " przekracza " + std::to_string(maxInteger) +
               " cyfr przed przecinkiem: \"" + text + "\"";
    return what + " nie jest liczbą: \"" + text + "\"";
}

// A sum already checked with FitsAmount, as FA(3) writes it.
std::string AmountText(Decimal::Wide grosze)
{
    // The cast loses nothing: |grosze| < 10^18 is well below the 64-bit limit of about 9.2 *
    // 10^18.
    return Decimal::FromGrosze(static_cast<int64_t>(grosze));
}

// Counts from 1, as the line numbers in the document do: index 0 gives "pozycja 1: ".
std::string Position(size_t index) { return "pozycja " + std::to_string(index + 1) + ": "; }

std::string CountryText(const std::string& code)
{
    const char* name = CountryCodes::NameOf(code);
    return name ? code + " (" + name + ")" : code;
}

// Why the buyer's number cannot be written, for the one line of a refusal.
std::string BuyerReason(const BuyerId& buyer, const KsefInvoice& invoice)
{
    const std::string number = "\"" + invoice.nabywca_nip + "\"";
    // Asked only after BuyerId::Parse returned false; a problem without a case of its own is
    // reported as an unknown country.
    switch (buyer.GetProblem()) {
    case BuyerId::kBadNip:
        return "nieprawidłowy NIP nabywcy: " + number;
    case BuyerId::kBadVatUe:
        return "nieprawidłowy numer VAT UE nabywcy: " + number;
    case BuyerId::kOtherCountry:
        return "numer nabywcy " + number + " ma przedrostek kraju " + CountryText(buyer.PrefixCountry()) +
               ", a kraj nabywcy to " + CountryText(invoice.buyerCountry);
    default:
        return "nieznany kod kraju nabywcy: \"" + invoice.buyerCountry + "\"";
    }
}

// Split payment is marked only above this total (art. 106e ust. 1 pkt 18a).
constexpr int64_t kSplitPaymentAbove = 1500000; // 15 000.00 zł

} // namespace

Fa3Builder::Options Fa3Builder::Options::At(std::time_t now)
{
    // Two zones on purpose: at 00:30 Polish summer time the UTC stamp still shows the previous
    // day, and an invoice issued on the new local day would be refused if today were taken from
    // it.
    std::tm utc{}, local{};
    gmtime_r(&now, &utc);
    localtime_r(&now, &local);
    char created[32], today[16];
    // Gives exactly the 20 characters CheckCreatedAt asks for.
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    Options options;
    options.createdAt = created;
    options.today = today;
    return options;
}

// Note the sense: true means stop, unlike the other methods here. On false the caller goes on and
// must itself supply a value to print, usually the stored text through Collapse.
bool Fa3Builder::Refuse(std::string* reason, const std::string& why) const
{
    // A paper invoice is printed as it stands: only the file refuses.
    if (fOptions.printing)
        return false;
    *reason = why;
    return true;
}

bool Fa3Builder::Clean(const std::string& what, const std::string& raw, size_t maxChars,
                       std::string* out, std::string* reason) const
{
    // Printing skips the character and length checks but still collapses blanks, so a text the
    // file accepts reads the same on the page.
    if (fOptions.printing) {
        *out = Collapse(raw);
        return true;
    }
    return CleanText(what, raw, maxChars, out, reason);
}

// Adres: AdresL1 the street, AdresL2 "postal code town"; with no street the town line is
// AdresL1 itself, so a village address without a street is kept.
bool Fa3Builder::DecideAddress(const std::string& who, const std::string& country,
                               const std::string& street, const std::string& code,
                               const std::string& town, bool required, Fa3Party* party,
                               std::string* reason) const
{
    std::string line1, line2;
    // Joining with a blank is harmless when the code or the town is missing: Clean drops the outer
    // blank, and with both missing the line comes out empty, as the tests below need.
    if (!Clean("adres " + who, street, 512, &line1, reason) ||
        !Clean("kod i miasto " + who, code + " " + town, 512, &line2, reason))
        return false;
    if (line1.empty())
        line1.swap(line2);
    // After the swap line1 is empty only when street, code and town all were. The party's address
    // is set only once nothing can refuse any more.
    if (line1.empty() && required && Refuse(reason, "brak adresu " + who))
        return false;
    party->country = country;
    party->addressLine1 = line1;
    party->addressLine2 = line2;
    return true;
}

bool Fa3Builder::ParseZeroRate(const std::string& text, ZeroRate* rate)
{
    std::string upper;
    // Raises ASCII letters by hand, so the result does not depend on the locale.
    for (char c : text)
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::pair<const char*, ZeroRate> kinds[] = {
        {"KR", ZeroRate::kKR}, {"WDT", ZeroRate::kWDT}, {"EX", ZeroRate::kEX}};
    // *rate is written only on a match, so a caller's default survives a false.
    for (const auto& [name, kind] : kinds)
        if (upper == name) {
            *rate = kind;
            return true;
        }
    return false;
}

Fa3Builder::Fa3Builder(const KsefSeller& seller, const Options& options)
    : fOptions(options)
{
    // substr from 0 is valid even for an empty createdAt; today is then empty too.
    if (fOptions.today.empty())
        fOptions.today = fOptions.createdAt.substr(0, 10);
    // A constructor cannot return a refusal, so it is kept in fSellerError while fPrefix stays
    // empty, and DecideInvoice reports it for each invoice. The time is checked before the seller
    // because both prefixes carry it.
    if (CheckCreatedAt(&fSellerError) && DecideSeller(seller, &fSeller, &fSellerError)) {
        fAccount = BankAccount::Fa3Number(seller.nr_konta);
        fAccountFits = BankAccount::FitsFa3(fAccount);
        fAccountChecksOut = BankAccount::ChecksOut(fAccount);
        fAccountText = seller.nr_konta;
        fBank = seller.bank;
        fCashAccounting = seller.cashAccounting;
        fPrefix = Fa3Writer::Prefix(fSeller, fOptions.createdAt);
        // Works on a copy: fSeller must stay without the prefix, since whether PL belongs there is
        // decided per invoice.
        Fa3Party withPrefix = fSeller;
        withPrefix.idPrefix = "PL";
        fPrefixEu = Fa3Writer::Prefix(withPrefix, fOptions.createdAt);
    }
}

bool Fa3Builder::Build(const KsefInvoice& invoice, std::string* xml, std::string* reason) const
{
    // The seller is in the prefix already: no copy of it per invoice.
    Fa3Document document;
    // DecideNotes sets document.seller.idPrefix when the rates used call for it, and that field
    // alone chooses between the ready prefixes below.
    if (!DecideInvoice(invoice, &document, reason))
        return false;
    *xml = Fa3Writer::Write(document, document.seller.idPrefix.empty() ? fPrefix : fPrefixEu);
    return true;
}

bool Fa3Builder::Decide(const KsefInvoice& invoice, Fa3Document* document, std::string* reason) const
{
    // Decided into a local and moved out at the end, so a refusal halfway never shows in
    // *document.
    Fa3Document decided;
    if (!DecideInvoice(invoice, &decided, reason))
        return false;
    // The prefix was decided for this invoice, and copying fSeller over the party would wipe it,
    // so it is saved and put back.
    const std::string prefix = decided.seller.idPrefix;
    decided.seller = fSeller;
    decided.seller.idPrefix = prefix;
    *document = std::move(decided);
    return true;
}

bool Fa3Builder::DecideInvoice(const KsefInvoice& invoice, Fa3Document* document, std::string* reason) const
{
    // An empty prefix means the constructor refused the seller or the creation time; no invoice,
    // correction or not, gets past this.
    if (fPrefix.empty()) {
        *reason = fSellerError;
        return false;
    }
    // Branches off before DecideFigures, whose refusal of a negative total is meant for ordinary
    // invoices.
    if (invoice.isCorrection)
        return CorrectionDecision::Decide(*this, invoice, document, reason);
    BuyerId buyer;
    const bool read = buyer.Parse(invoice.nabywca_nip, invoice.buyerCountry, invoice.buyerPrivate);
    if (!read && Refuse(reason, BuyerReason(buyer, invoice)))
        return false;
    if (!DecideBuyer(invoice, buyer, &document->buyer, reason))
        return false;
    // Reached only while printing, as Refuse has returned otherwise. Must follow DecideBuyer,
    // because it replaces the identification stored there.
    if (!read) {
        // Printed as typed: a number that fits no identification is still the buyer's.
        document->buyer.idKind = buyer.Country() == "PL" ? Fa3Party::IdKind::kNip : Fa3Party::IdKind::kOther;
        document->buyer.id = Collapse(invoice.nabywca_nip);
    }
    // The buyer must be in the document by now: the rate checks and the split payment note read
    // it. The && stops at the first refusal, so reason holds that one.
    return DecideHeader(invoice, document, reason) && DecideFigures(invoice, ZeroKindFor(buyer), document, reason) &&
           DecidePayment(invoice, &document->payment, reason);
}

ZeroRateKind Fa3Builder::ZeroKindFor(const BuyerId& buyer) const
{
    if (fOptions.zeroRate != ZeroRate::kByBuyer)
        return KindOf(fOptions.zeroRate);
    // The number outweighs the country: a buyer in Germany with an EU VAT number gives kWDT, one
    // without gives kKR, and a buyer in the USA gives kEX.
    if (buyer.GetKind() == BuyerId::kVatUe)
        return ZeroRateKind::kWDT;
    // Goods leaving the EU are exported, whoever buys them.
    return CountryCodes::IsEu(buyer.Country()) ? ZeroRateKind::kKR : ZeroRateKind::kEX;
}

bool Fa3Builder::DecideSums(const KsefInvoice& invoice, Fa3Document* document, std::string* reason) const
{
    if (invoice.isCorrection)
        return CorrectionDecision::DecideSums(*this, invoice, document, reason);
    // A number that does not read keeps the buyer's country, as a buyer without one.
    BuyerId buyer;
    buyer.Parse(invoice.nabywca_nip, invoice.buyerCountry, invoice.buyerPrivate);
    const ZeroRateKind zero = ZeroKindFor(buyer);
    InvoiceFigures figures;
    // The same computation with the same zero kind as in DecideFigures, which keeps the register's
    // sums equal to the invoice's.
    if (!figures.Compute(invoice, zero, reason))
        return false;
    document->sums.clear();
    PutSums(figures, zero, document);
    return true;
}

void Fa3Builder::PutSums(const InvoiceFigures& figures, ZeroRateKind zero, Fa3Document* document)
{
    document->sums = figures.RateSums(zero);
    // The 128-bit total fits here because Compute has already refused sums beyond FA(3)'s digits.
    document->total = static_cast<int64_t>(figures.Total());
    document->grossPrices = figures.GrossPrices();
}

bool Fa3Builder::CheckCreatedAt(std::string* reason) const
{
    // All three texts have the same 20-character form once the length is checked, so text order is
    // time order.
    const bool inRange = fOptions.createdAt.size() == 20 && fOptions.createdAt >= "2025-09-01T00:00:00Z" &&
                         fOptions.createdAt <= "2050-01-01T23:59:59Z";
    return inRange || !Refuse(reason, "data wytworzenia poza zakresem FA(3): " + fOptions.createdAt);
}

bool Fa3Builder::DecideSeller(const KsefSeller& seller, Fa3Party* party, std::string* reason) const
{
    std::string nip = Nip::DigitsOf(seller.nip);
    if (!Nip::IsValid(nip)) {
        if (Refuse(reason, "nieprawidłowy NIP sprzedawcy: \"" + seller.nip + "\""))
            return false;
        // Only printing gets here: the number is shown as typed instead of its digits.
        nip = Collapse(seller.nip);
    }
    if (!Clean("nazwa sprzedawcy", seller.firma, 512, &party->name, reason))
        return false;
    // Tested after Clean, so a name of nothing but blanks counts as missing.
    if (party->name.empty() && Refuse(reason, "brak nazwy sprzedawcy"))
        return false;
    party->idKind = Fa3Party::IdKind::kNip;
    party->id = nip;
    return DecideAddress("sprzedawcy", "PL", seller.ulica_nr, seller.kod, seller.miasto, true, party, reason);
}

bool Fa3Builder::DecideBuyer(const KsefInvoice& invoice, const BuyerId& buyer, Fa3Party* party,
                             std::string* reason) const
{
    if (!Clean("nazwa nabywcy", invoice.nabywca_nazwa, 512, &party->name, reason))
        return false;
    // FA(3) lets the name out only for cases this program does not issue.
    if (party->name.empty() && Refuse(reason, "brak nazwy nabywcy"))
        return false;
    party->privatePerson = invoice.buyerPrivate;
    switch (buyer.GetKind()) {
    case BuyerId::kNip:
        party->idKind = Fa3Party::IdKind::kNip;
        party->id = buyer.Number();
        break;
    case BuyerId::kVatUe:
        party->idKind = Fa3Party::IdKind::kVatUe;
        party->idPrefix = buyer.Prefix();
        party->id = buyer.Number();
        break;
    case BuyerId::kOther:
        party->idKind = Fa3Party::IdKind::kOther;
        party->idPrefix = buyer.Prefix();
        // A number of this kind has no fixed format, so it goes through Clean like other free
        // text; the two kinds above are taken as BuyerId gives them.
        if (!Clean("NIP nabywcy", buyer.Number(), 50, &party->id, reason))
            return false;
        break;
    case BuyerId::kNone:
        party->idKind = Fa3Party::IdKind::kNone;
        break;
    }
    // Passes false for required: a buyer without an address is accepted, a seller is not.
    return DecideAddress("nabywcy", buyer.Country(), invoice.nabywca_adres, invoice.nabywca_kod,
                         invoice.nabywca_miasto, false, party, reason);
}

bool Fa3Builder::CheckDates(const KsefInvoice& invoice, std::string* reason) const
{
    // A paper invoice carries its dates as stored.
    if (fOptions.printing)
        return true;
    if (invoice.data_wystawienia.empty()) {
        *reason = "brak daty wystawienia";
        return false;
    }
    // Must come before the comparison with today, which orders dates only when both have the form
    // YYYY-MM-DD.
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
    // The sale date is optional, and unlike the issue date it may lie after today.
    if (!invoice.data_sprzedazy.empty() &&
        !IsDateInRange(invoice.data_sprzedazy, "2006-01-01", "2050-01-01")) {
        *reason = "nieprawidłowa data sprzedaży: \"" + invoice.data_sprzedazy + "\"";
        return false;
    }
    return true;
}

bool Fa3Builder::DecideHeader(const KsefInvoice& invoice, Fa3Document* document, std::string* reason) const
{
    if (!Clean("numer", invoice.numer, 256, &document->number, reason) ||
        !Clean("miejsce wystawienia", invoice.miejsce_wystawienia, 256, &document->place, reason))
        return false;
    if (document->number.empty() && Refuse(reason, "brak numeru faktury"))
        return false;
    if (!CheckDates(invoice, reason))
        return false;
    // While printing these are copied unchecked, so they may be empty or no dates at all.
    document->issued = invoice.data_wystawienia;
    document->sold = invoice.data_sprzedazy;
    return true;
}

bool Fa3Builder::DecideFigures(const KsefInvoice& invoice, ZeroRateKind zero, Fa3Document* document,
                               std::string* reason) const
{
    InvoiceFigures figures;
    // Returned directly and not through Refuse, so it holds for printing too: without figures
    // there is nothing to state.
    if (!figures.Compute(invoice, zero, reason))
        return false;
    if (figures.Exempt()) {
        // The basis is looked at only when the invoice has an exempt sale; otherwise an empty one
        // stops nothing.
        if (!Clean("podstawa zwolnienia", fOptions.zwBasis, 256, &document->notes.exemptionBasis, reason))
            return false;
        if (document->notes.exemptionBasis.empty() && Refuse(reason, fOptions.missingZwBasis))
            return false;
        document->notes.exempt = true;
    }
    // A negative invoice is a correction (FA KOR), which is not an invoice of type VAT.
    if (figures.Total() < 0 && Refuse(reason, "ujemna kwota należności ogółem: " + AmountText(figures.Total()) +
                                                  " (zmniejszenie wartości sprzedaży zapisuje się fakturą korygującą)"))
        return false;
    // Sums and lines go in before DecideNotes, which reads document->total and the lines' split
    // payment marks.
    PutSums(figures, zero, document);
    if (!DecideLines(invoice, figures, document, reason))
        return false;
    DecideNotes(figures, document);
    return true;
}

void Fa3Builder::DecideNotes(const InvoiceFigures& figures, Fa3Document* document) const
{
    Fa3Notes& notes = document->notes;
    notes.cashAccounting = fCashAccounting;
    notes.reverseCharge =
        figures.GroupUsed(VatRate::kServicesAbroadGroup) || figures.GroupUsed(VatRate::kReverseChargeGroup);
    // Annex 15 goods for a taxpayer, above the limit: "mechanizm podzielonej płatności".
    bool annex15 = false;
    // One marked line is enough to mark the whole invoice.
    for (const Fa3Line& line : document->lines)
        annex15 = annex15 || line.splitPayment;
    // Strictly above the limit: a total of 1500000 grosze gives no note, 1500001 does.
    notes.splitPayment = annex15 && document->buyer.idKind != Fa3Party::IdKind::kNone &&
                         document->total > kSplitPaymentAbove;
    // The seller's EU VAT prefix on an intra-community supply and on services to an EU
    // taxpayer (art. 97 ust. 10 pkt 2 and 3).
    if (figures.GroupUsed(VatRate::kIntraCommunityGroup) || figures.GroupUsed(VatRate::kServicesAbroadGroup))
        document->seller.idPrefix = "PL";
}

bool Fa3Builder::CheckRateForBuyer(const InvoiceFigures::Line& line, size_t index, const Fa3Party& buyer,
                                   std::string* reason) const
{
    if (line.rate->group == VatRate::kServicesAbroadGroup && buyer.idKind != Fa3Party::IdKind::kVatUe &&
        Refuse(reason, Position(index) +
                           "stawka np II (usługi z art. 100 ust. 1 pkt 4 ustawy) wymaga nabywcy z numerem VAT UE"))
        return false;
    // Reads as three ways to pass: the rate is not oo, the buyer has a Polish NIP, or the refusal
    // does not hold because the invoice is printed.
    return line.rate->group != VatRate::kReverseChargeGroup || buyer.idKind == Fa3Party::IdKind::kNip ||
           !Refuse(reason, Position(index) + "stawka oo (odwrotne obciążenie) wymaga nabywcy z polskim NIP");
}

bool Fa3Builder::DecideLines(const KsefInvoice& invoice, const InvoiceFigures& figures, Fa3Document* document,
                             std::string* reason) const
{
    document->lines.reserve(invoice.lines.size());
    for (size_t i = 0; i < invoice.lines.size(); i++) {
        const KsefLine& stored = invoice.lines[i];
        // The figures run parallel to the stored lines: index i is the same line in both.
        const InvoiceFigures::Line& figure = figures.Lines()[i];
        Fa3Line line;
        if (!Clean("nazwa pozycji", stored.nazwa, 512, &line.name, reason) ||
            !Clean("jednostka miary", stored.jm, 256, &line.unit, reason))
            return false;
        // At most 16 integer digits and 6 decimals: "007.1234565" becomes "7.123457".
        if (!Decimal::Canonical(stored.ilosc, 16, 6, &line.quantity)) {
            if (Refuse(reason, Position(i) + NumberReason("ilość", stored.ilosc, 16)))
                return false;
            line.quantity = Collapse(stored.ilosc);
        }
        // A gross-priced line carries its gross unit price instead of the net one.
        const bool gross = figures.GrossPrices();
        // Price and target are chosen together, so one check serves both; the other unit price
        // field stays unset.
        const std::string& price = gross ? stored.brutto : stored.netto;
        std::string& unit = gross ? line.unitGross : line.unitNet;
        if (!Decimal::Canonical(price, 14, 8, &unit)) {
            if (Refuse(reason, Position(i) + NumberReason(gross ? "cena brutto" : "cena netto", price, 14)))
                return false;
            unit = Collapse(price);
        }
        if (!CheckRateForBuyer(figure, i, document->buyer, reason))
            return false;
        line.number = static_cast<int>(i + 1);
        // The amounts come from the figures, so rounding the quantity or unit price for display
        // above does not change them.
        line.net = figure.net;
        line.vat = figure.vat;
        line.gross = figure.gross;
        line.rate = figure.rate->p12;
        line.splitPayment = stored.splitPayment;
        document->lines.push_back(std::move(line));
    }
    return true;
}

bool Fa3Builder::DecidePayment(const KsefInvoice& invoice, Fa3Payment* payment, std::string* reason) const
{
    // Stored codes and FA(3) codes differ: stored "1" carries a due date and an account and
    // becomes "6", while anything else becomes "1" with neither.
    if (invoice.forma_platnosci != "1") {
        payment->form = "1";
        return true;
    }
    // An empty due date fails this check as well, so this form of payment needs one.
    if (!IsDateInRange(invoice.dueDate, "2016-07-01", "2050-01-01") &&
        Refuse(reason, "nieprawidłowy termin płatności: \"" + invoice.dueDate + "\""))
        return false;
    std::string account = fAccount;
    // No account at all is accepted. The form is tested before the check digits, so a malformed
    // number gets the more fitting message.
    if (!fAccount.empty() && !fAccountFits) {
        if (Refuse(reason, "nieprawidłowy numer rachunku sprzedawcy: \"" + fAccountText + "\""))
            return false;
        account = Collapse(fAccountText);
    } else if (!fAccount.empty() && !fAccountChecksOut) {
        // A typo in the account sends the buyer's money elsewhere.
        if (Refuse(reason, "numer rachunku sprzedawcy ma błędne cyfry kontrolne: \"" + fAccountText + "\""))
            return false;
        account = Collapse(fAccountText);
    }
    if (!Clean("nazwa banku", fBank, 256, &payment->bank, reason))
        return false;
    payment->form = "6";
    payment->dueDate = invoice.dueDate;
    payment->account = account;
    // A bank name is kept only beside an account.
    if (payment->account.empty())
        payment->bank.clear();
    return true;
}

// Static and so without options: unlike Clean, it checks the text even when the caller is
// printing.
bool Fa3Builder::CheckedText(const std::string& what, const std::string& raw, size_t maxChars, std::string* out,
                             std::string* reason)
{
    return CleanText(what, raw, maxChars, out, reason);
}

bool Fa3Builder::IsDate(const std::string& text)
{
    return IsDateInRange(text, "2006-01-01", "2050-01-01");
}
