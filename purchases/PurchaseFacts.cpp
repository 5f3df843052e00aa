/*
 * Describes a received invoice as a flat list of label and text pairs, in reading order. The
 * public Of reads the stored XML and passes the parsed document on to the second Of, which calls
 * one helper per section; a marked or unreadable file takes the other path, to the facts the
 * register holds. Nearly everything goes through Add, which drops empty texts, so the helpers can
 * pass on missing fields without checking them. The small formatters turn codes into Polish words
 * and return codes they do not know in a readable form.
 */
#include "purchases/PurchaseFacts.h"

#include "ksef/Decimal.h"
#include "ksef/Fa3Document.h"
#include "ksef/Fa3Reader.h"
#include "store/ReceivedRegister.h"

namespace {

using Facts = std::vector<PurchaseFacts::Fact>;

std::string Money(int64_t grosze) { return Decimal::FromGrosze(grosze); }

void Add(Facts* facts, const std::string& label, const std::string& text)
{
    // A label without a text is left out altogether, which is how optional fields disappear from
    // the list.
    if (!text.empty())
        facts->push_back({label, text});
}

std::string Joined(const std::vector<std::string>& parts, const char* separator = ", ")
{
    std::string text;
    for (const std::string& part : parts)
        if (!part.empty())
            text += (text.empty() ? "" : separator) + part;
    return text;
}

// KSeF's time ("2026-05-04T10:22:33.123+00:00") as "2026-05-04 10:22:33 UTC".
std::string Moment(const std::string& text)
{
    // Nineteen characters reach the end of the seconds. Anything shorter, or without the "T" in
    // its place, is returned untouched.
    if (text.size() < 19 || text[10] != 'T')
        return text;
    // What follows the seconds, such as ".123+00:00", holds the fraction and the zone. The
    // fraction is dropped; "UTC" is added only for "+00:00" or "Z". The hour is not converted, so
    // a time with another offset appears as written, with no zone.
    const std::string zone = text.substr(19);
    const bool utc = zone.find("+00:00") != std::string::npos || zone.find('Z') != std::string::npos;
    return text.substr(0, 10) + " " + text.substr(11, 8) + (utc ? " UTC" : "");
}

std::string RateName(const std::string& rate)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"zw", "zwolnione (zw)"},        {"0 KR", "0% (kraj)"},          {"0 WDT", "0% (WDT)"},
        {"0 EX", "0% (eksport)"},        {"np I", "niepodlegające (np)"}, {"np II", "niepodlegające (np, art. 100)"},
        {"oo", "odwrotne obciążenie (oo)"}, {"OSS", "procedura OSS"},    {"marża", "marża"},
    };
    // Codes must match exactly. A rate not in the table is taken as a number, so "23" becomes
    // "23%", and an empty rate stays empty.
    for (const auto& [code, name] : kNames)
        if (rate == code)
            return name;
    return rate.empty() ? std::string() : rate + "%";
}

std::string PaymentForm(const std::string& form)
{
    static const char* const kForms[] = {"gotówka", "karta", "bon", "czek", "kredyt", "przelew", "mobilna"};
    // The single digits 1 to 7 map to indexes 0 to 6: "6" gives "przelew". The length test keeps
    // "16" from being read as "1".
    if (form.size() == 1 && form[0] >= '1' && form[0] <= '7')
        return kForms[form[0] - '1'];
    return form;
}

std::string Identity(const Fa3Party& party)
{
    switch (party.idKind) {
    case Fa3Party::IdKind::kNip:
        return "NIP " + party.idPrefix + party.id;
    case Fa3Party::IdKind::kVatUe:
        return "VAT UE " + party.idPrefix + party.id;
    case Fa3Party::IdKind::kOther:
        return "identyfikator " + Joined({party.idPrefix, party.id}, " ");
    case Fa3Party::IdKind::kNone:
        break;
    }
    // A party without an identifier still gets a text, so its number line is always present,
    // unlike other empty fields.
    return "bez numeru identyfikacyjnego";
}

void AddParty(Facts* facts, const char* who, const Fa3Party& party)
{
    const std::string title(who);
    Add(facts, title, party.name);
    Add(facts, title + ": numer", Identity(party));
    std::vector<std::string> address{party.addressLine1, party.addressLine2};
    // The country is named only for a foreign address; "PL" is left out as understood.
    if (!party.country.empty() && party.country != "PL")
        address.push_back(party.country);
    Add(facts, title + ": adres", Joined(address));
}

std::string LineText(const Fa3Line& line)
{
    std::string quantity = Joined({line.quantity, line.unit}, " ");
    // The net unit price is preferred; the gross one is used only when there is no net price, and
    // the word after the amount says which it is.
    std::string price = !line.unitNet.empty() ? line.unitNet + " netto" : line.unitGross.empty() ? "" : line.unitGross + " brutto";
    std::string text = line.name.empty() ? std::string("(bez nazwy)") : line.name;
    // The unit price is shown only beside a quantity: "2", "szt." and net "10.00" give ": 2 szt. ×
    // 10.00 netto".
    if (!quantity.empty())
        text += ": " + quantity + (price.empty() ? "" : " × " + price);
    text += "; netto " + Money(line.net) + ", VAT " + Joined({RateName(line.rate), Money(line.vat)}, " ") +
            ", brutto " + Money(line.gross);
    if (!line.exchangeRate.empty())
        text += "; kurs " + line.exchangeRate;
    if (line.splitPayment)
        text += "; załącznik 15";
    return text;
}

void AddCorrection(Facts* facts, const Fa3Document& document)
{
    const Fa3Correction& correction = document.correction;
    std::string corrected = correction.correctedNumber;
    if (!correction.correctedIssued.empty())
        corrected += " z dnia " + correction.correctedIssued;
    Add(facts, "Korygowana faktura", corrected);
    Add(facts, "Numer KSeF korygowanej", correction.correctedKsefNumber);
    Add(facts, "Przyczyna korekty", correction.reason);
    static const char* const kTypes[] = {"w dacie faktury pierwotnej", "w dacie faktury korygującej",
                                         "w innej dacie"};
    const std::string& type = correction.type;
    // Types "1" to "3" pick a phrase by index, so "2" gives "w dacie faktury korygującej"; another
    // value is shown as it stands, and an empty one is dropped by Add.
    Add(facts, "Skutek korekty", type.size() == 1 && type[0] >= '1' && type[0] <= '3' ? kTypes[type[0] - '1'] : type);
    // The earlier buyer is listed only when the correction carries one, under a label that keeps
    // it apart from the current buyer.
    if (correction.hasBuyerBefore)
        AddParty(facts, "Nabywca przed korektą", correction.buyerBefore);
}

void AddLines(Facts* facts, const Fa3Document& document)
{
    // A line's "before" flag is put into words only when a corrected invoice is named; on other
    // invoices the label is just the number, "Pozycja 1".
    const bool correction = !document.correction.correctedNumber.empty();
    for (const Fa3Line& line : document.lines) {
        std::string label = "Pozycja " + std::to_string(line.number);
        if (correction)
            label += line.before ? " (przed korektą)" : " (po korekcie)";
        Add(facts, label, LineText(line));
    }
}

void AddSums(Facts* facts, const Fa3Document& document)
{
    for (const Fa3RateSum& sum : document.sums) {
        std::string text = "netto " + Money(sum.net) + ", VAT " + Money(sum.vat) + ", brutto " + Money(sum.gross);
        // VAT in złoty is a separate amount with its own flag, so it is added only where the file
        // states it, even if it is zero.
        if (sum.hasVatPln)
            text += ", VAT w złotych " + Money(sum.vatPln);
        Add(facts, "Stawka " + RateName(sum.rate), text);
    }
    Add(facts, "Należność ogółem", Money(document.total) + " " + document.currency);
}

void AddPayment(Facts* facts, const Fa3Payment& payment)
{
    // The form and its description share one line, and either can stand alone.
    Add(facts, "Forma płatności", Joined({PaymentForm(payment.form), payment.description}));
    Add(facts, "Termin płatności", payment.dueDate);
    Add(facts, "Rachunek", Joined({payment.account, payment.bank}));
    // An unpaid invoice gets no line here, not a "nie".
    if (payment.paid)
        Add(facts, "Zapłacono", payment.paidOn.empty() ? "tak" : "tak, dnia " + payment.paidOn);
}

void AddNotes(Facts* facts, const Fa3Document& document)
{
    const Fa3Notes& notes = document.notes;
    std::vector<std::string> said;
    if (notes.cashAccounting)
        said.push_back("metoda kasowa");
    if (notes.selfBilling)
        said.push_back("samofakturowanie");
    if (notes.reverseCharge)
        said.push_back("odwrotne obciążenie");
    if (notes.splitPayment)
        said.push_back("mechanizm podzielonej płatności");
    if (notes.exempt)
        said.push_back("zwolnienie z VAT" + (notes.exemptionBasis.empty() ? "" : ": " + notes.exemptionBasis));
    // The notes line is always written: "brak" tells the reader that none of the flags checked
    // above was set.
    Add(facts, "Adnotacje", said.empty() ? "brak" : Joined(said, "; "));
    for (const std::string& remark : document.remarks)
        Add(facts, "Uwagi", remark);
}

// What the register holds of an invoice whose file cannot be read: KSeF's list.
Facts RegisterFacts(const ReceivedInvoice& invoice)
{
    Facts facts;
    Add(&facts, "Uwaga", "Plik nie jest poprawną fakturą FA(3): " + invoice.problem +
                             ". Zapisano go w całości (Zapisz XML...); poniżej dane z wykazu KSeF.");
    Add(&facts, "Rodzaj", PurchaseFacts::KindName(invoice.kind));
    Add(&facts, "Numer", invoice.invoiceNumber);
    Add(&facts, "Numer KSeF", invoice.ksefNumber);
    Add(&facts, "Data wystawienia", invoice.issueDate);
    Add(&facts, "Przyjęta w KSeF", Moment(invoice.acceptedAt));
    Add(&facts, "Sprzedawca", invoice.sellerName);
    Add(&facts, "Sprzedawca: numer", invoice.sellerNip.empty() ? "" : "NIP " + invoice.sellerNip);
    Add(&facts, "Kwoty według KSeF", "netto " + invoice.net + ", VAT " + invoice.vat + ", brutto " + invoice.gross +
                                         " " + invoice.currency);
    return facts;
}

} // namespace

std::string PurchaseFacts::KindName(const std::string& kind)
{
    static const std::pair<const char*, const char*> kKinds[] = {
        {"VAT", "Faktura VAT"},
        {"KOR", "Faktura korygująca"},
        {"ZAL", "Faktura zaliczkowa"},
        {"ROZ", "Faktura rozliczeniowa"},
        {"UPR", "Faktura uproszczona"},
        {"KOR_ZAL", "Faktura korygująca fakturę zaliczkową"},
        {"KOR_ROZ", "Faktura korygująca fakturę rozliczeniową"},
    };
    // A kind outside the table comes back as its own code, so a new one is still shown.
    for (const auto& [code, name] : kKinds)
        if (kind == code)
            return name;
    return kind;
}

std::vector<PurchaseFacts::Fact> PurchaseFacts::Of(const ReceivedInvoice& invoice)
{
    Fa3Document document;
    std::string problem;
    // A mark left by the fetch decides at once and the file is not read again. Otherwise a failed
    // read sends the invoice the same way, and the partly filled document is not used.
    if (!invoice.problem.empty() || !Fa3Reader::Read(invoice.xml, &document, &problem)) {
        // The invoice is const, so a copy carries the reader's reason. A reason already stored is
        // kept.
        ReceivedInvoice marked = invoice;
        if (marked.problem.empty())
            marked.problem = problem;
        return RegisterFacts(marked);
    }
    return Of(document, invoice);
}

std::vector<PurchaseFacts::Fact> PurchaseFacts::Of(const Fa3Document& document, const ReceivedInvoice& invoice)
{
    Facts facts;
    Add(&facts, "Rodzaj", KindName(document.kind));
    Add(&facts, "Numer", document.number);
    Add(&facts, "Numer KSeF", invoice.ksefNumber);
    Add(&facts, "Data wystawienia", document.issued);
    Add(&facts, "Miejsce wystawienia", document.place);
    // A single day of sale comes first; failing that, the period is joined as "from – to", or
    // shows just the end that is given.
    Add(&facts, "Data sprzedaży",
        !document.sold.empty() ? document.sold : Joined({document.soldFrom, document.soldTo}, " – "));
    Add(&facts, "Przyjęta w KSeF", Moment(invoice.acceptedAt));
    AddParty(&facts, "Sprzedawca", document.seller);
    AddParty(&facts, "Nabywca", document.buyer);
    // Searching backwards from position 0 tests only the start of the text, so "KOR", "KOR_ZAL"
    // and "KOR_ROZ" all match. The section also appears when a corrected number is given under
    // another kind.
    if (!document.correction.correctedNumber.empty() || document.kind.rfind("KOR", 0) == 0)
        AddCorrection(&facts, document);
    Add(&facts, "Waluta",
        document.currency + (document.exchangeRate.empty() ? "" : ", kurs " + document.exchangeRate));
    AddLines(&facts, document);
    AddSums(&facts, document);
    AddPayment(&facts, document.payment);
    AddNotes(&facts, document);
    return facts;
}
