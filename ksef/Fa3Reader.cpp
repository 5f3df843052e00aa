/*
 * Turns the bytes of an FA(3) file into an Fa3Document by walking the tree libxml2 builds. Read
 * checks size, XML, root element and form code in that order, and only then lets ReadSeller and
 * ReadFa copy fields out. The lookup helpers accept a null node and give null or an empty text, so
 * optional parts need no tests of their own. Problems collects complaints along the way and keeps
 * the first, which becomes the reason Read gives. Within Fa the lines come before the sums and the
 * exchange rate, since both look at them.
 */
#include "ksef/Fa3Reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "ksef/Decimal.h"

namespace {

const char* const kNamespace = "http://crd.gov.pl/wzor/2025/06/25/13775/";

using Node = const xmlNode*;

// Compares the namespace address rather than the prefix, so a file may bind FA(3) to any prefix or
// none. An element of the same name in another namespace does not match. The type is tested before
// ns, because text and comment nodes sit among the children too.
bool IsFa3(Node node, const char* name)
{
    return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), kNamespace) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The first child element `name` of node, or null.
Node Child(Node node, const char* name)
{
    for (Node child = node ? node->children : nullptr; child != nullptr; child = child->next)
        if (IsFa3(child, name))
            return child;
    return nullptr;
}

// Follows a path of child names ("Podmiot1/DaneIdentyfikacyjne/NIP").
Node Path(Node node, const std::string& path)
{
    // Each round takes the piece up to the next slash and steps into the first child of that name.
    // For "OkresFa/P_6_Od" it goes to OkresFa, then to P_6_Od and stops there, as no slash is
    // left. A missing step makes node null and ends the loop.
    size_t start = 0;
    while (node != nullptr && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = Child(node, name.c_str());
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return node;
}

// The element's text with white space collapsed, as XML Schema reads FA(3)'s texts.
std::string TextOf(Node node)
{
    std::string text;
    // A space is only owed here, and paid when another character follows. That drops leading and
    // trailing blanks and joins inner runs: "  a \n b " becomes "a b". The debt lasts across
    // nodes, so a comment in the middle of a text does not change the result.
    bool blank = false;
    for (Node child = node ? node->children : nullptr; child != nullptr; child = child->next) {
        // Only the element's own text counts; the text of nested elements is left out.
        if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE)
            continue;
        for (const xmlChar* c = child->content; c != nullptr && *c != 0; c++) {
            if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r') {
                blank = !text.empty();
                continue;
            }
            if (blank)
                text += ' ';
            blank = false;
            text += static_cast<char>(*c);
        }
    }
    return text;
}

std::string Text(Node node, const std::string& path)
{
    return TextOf(Path(node, path));
}

// True for exactly "1". A "2", an empty element and a missing one all read as false.
bool Flag(Node node, const std::string& path)
{
    return Text(node, path) == "1";
}

// Reading goes on past a bad field, remembering the first problem.
class Problems {
public:
    void Add(const std::string& problem)
    {
        // The empty text means no problem so far, and Read takes it as success, so a problem must
        // never be added as an empty text.
        if (fFirst.empty())
            fFirst = problem;
    }
    const std::string& First() const { return fFirst; }

private:
    std::string fFirst;
};

// An amount field (TKwotowy) as grosze; absent is 0 and fine, present must be a number.
bool Amount(Node node, const char* name, int64_t* grosze, Problems* problems, bool required = false)
{
    *grosze = 0;
    // False covers both an absent and a malformed field; only the malformed one, or an absent
    // required one, leaves a problem. Callers use the result to tell a stated 0 from no field at
    // all.
    Node field = Child(node, name);
    if (field == nullptr) {
        if (required)
            problems->Add(std::string("brak pola ") + name);
        return false;
    }
    std::string text = TextOf(field);
    if (!text.empty() && text[0] == '+')
        text.erase(0, 1);
    if (!Decimal::ToGrosze(text, grosze)) {
        problems->Add(std::string("pole ") + name + " nie jest kwotą: \"" + text.substr(0, 40) + "\"");
        return false;
    }
    return true;
}

// Checks the shape only, four, two and two digits with dashes between, not whether the calendar
// has such a day.
bool IsDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

void ReadAddress(Node party, Fa3Party* out)
{
    Node address = Child(party, "Adres");
    out->country = Text(address, "KodKraju");
    out->addressLine1 = Text(address, "AdresL1");
    out->addressLine2 = Text(address, "AdresL2");
}

// DaneIdentyfikacyjne of a buyer (TPodmiot2): NIP, KodUE + NrVatUE, KodKraju + NrID, or BrakID.
void ReadIdentity(Node identity, Fa3Party* out)
{
    // The number elements are tested, not their prefixes, and the first one found wins. With none
    // of them, BrakID or no identity at all, the party becomes a private person.
    out->name = Text(identity, "Nazwa");
    if (Child(identity, "NIP") != nullptr) {
        out->idKind = Fa3Party::IdKind::kNip;
        out->id = Text(identity, "NIP");
    } else if (Child(identity, "NrVatUE") != nullptr) {
        out->idKind = Fa3Party::IdKind::kVatUe;
        out->idPrefix = Text(identity, "KodUE");
        out->id = Text(identity, "NrVatUE");
    } else if (Child(identity, "NrID") != nullptr) {
        out->idKind = Fa3Party::IdKind::kOther;
        out->idPrefix = Text(identity, "KodKraju");
        out->id = Text(identity, "NrID");
    } else {
        out->idKind = Fa3Party::IdKind::kNone;
        out->privatePerson = true;
    }
}

void ReadSeller(Node root, Fa3Document* document, Problems* problems)
{
    Node seller = Child(root, "Podmiot1");
    if (seller == nullptr) {
        problems->Add("brak danych sprzedawcy (Podmiot1)");
        return;
    }
    Node identity = Child(seller, "DaneIdentyfikacyjne");
    document->seller.name = Text(identity, "Nazwa");
    document->seller.id = Text(identity, "NIP");
    document->seller.idPrefix = Text(seller, "PrefiksPodatnika");
    ReadAddress(seller, &document->seller);
    // Ten digits are required, without a test of the check digit. The quoted text is cut at 40
    // bytes to keep the reason short whatever the file holds.
    const std::string& nip = document->seller.id;
    if (nip.size() != 10 || nip.find_first_not_of("0123456789") != std::string::npos)
        problems->Add("nieprawidłowy NIP sprzedawcy: \"" + nip.substr(0, 40) + "\"");
}

// The buyer of the invoice sits under the root, the buyer before a correction inside Fa. A missing
// Podmiot2 is not reported: the null node runs through and leaves a nameless party of kind kNone.
void ReadBuyers(Node root, Node fa, Fa3Document* document)
{
    Node buyer = Child(root, "Podmiot2");
    ReadIdentity(Child(buyer, "DaneIdentyfikacyjne"), &document->buyer);
    ReadAddress(buyer, &document->buyer);
    Node before = Child(fa, "Podmiot2K");
    if (before != nullptr) {
        document->correction.hasBuyerBefore = true;
        ReadIdentity(Child(before, "DaneIdentyfikacyjne"), &document->correction.buyerBefore);
        ReadAddress(before, &document->correction.buyerBefore);
    }
}

// The sums per rate: which FA(3) fields hold a group's net, VAT and VAT in złoty, and the
// rates of the lines that belong to it (the first is the group's name when no line says).
struct RateGroup {
    const char* net;
    const char* vat;    // null: the group has no VAT
    const char* vatPln; // null: no field for it
    std::vector<const char*> rates;
};

// The order of the table is the order of document->sums. Rate texts must match Fa3Line::rate
// letter for letter, including the "OSS" that ReadLine puts in itself.
const RateGroup kGroups[] = {
    {"P_13_1", "P_14_1", "P_14_1W", {"23", "22"}},
    {"P_13_2", "P_14_2", "P_14_2W", {"8", "7"}},
    {"P_13_3", "P_14_3", "P_14_3W", {"5"}},
    {"P_13_4", "P_14_4", "P_14_4W", {"4", "3"}},
    {"P_13_5", "P_14_5", nullptr, {"OSS"}},
    {"P_13_6_1", nullptr, nullptr, {"0 KR"}},
    {"P_13_6_2", nullptr, nullptr, {"0 WDT"}},
    {"P_13_6_3", nullptr, nullptr, {"0 EX"}},
    {"P_13_7", nullptr, nullptr, {"zw"}},
    {"P_13_8", nullptr, nullptr, {"np I"}},
    {"P_13_9", nullptr, nullptr, {"np II"}},
    {"P_13_10", nullptr, nullptr, {"oo"}},
    {"P_13_11", nullptr, nullptr, {"marża"}},
};

// Names a group by the rates its lines use, trying them in table order. For P_13_1, lines at "22"
// alone give "22"; lines at both rates, or at neither, give "23".
std::string GroupRate(const RateGroup& group, const std::vector<Fa3Line>& lines)
{
    for (const char* rate : group.rates)
        for (const Fa3Line& line : lines)
            if (line.rate == rate)
                return rate;
    return group.rates.front();
}

void ReadSums(Node fa, Fa3Document* document, Problems* problems)
{
    for (const RateGroup& group : kGroups) {
        Fa3RateSum sum;
        bool present = Amount(fa, group.net, &sum.net, problems);
        // Amount stands before || on purpose: the other way round, a present net would stop the
        // VAT field from being read.
        if (group.vat != nullptr)
            present = Amount(fa, group.vat, &sum.vat, problems) || present;
        if (group.vatPln != nullptr)
            sum.hasVatPln = Amount(fa, group.vatPln, &sum.vatPln, problems);
        // A net or VAT field makes a row, even when it holds 0; the VAT in złoty alone does not.
        if (!present)
            continue;
        sum.rate = GroupRate(group, document->lines);
        sum.netField = group.net;
        sum.vatField = group.vat != nullptr ? group.vat : "";
        sum.gross = sum.net + sum.vat;
        document->sums.push_back(sum);
    }
    // The total is the one amount that must be there.
    Amount(fa, "P_15", &document->total, problems, true);
}

// Whole percent of a numeric rate ("23" -> 23), or -1.
int PercentOf(const std::string& rate)
{
    // At most two digits pass, so atoi cannot overflow. Texts such as "zw", "0 WDT" or "OSS" give
    // -1, which the callers treat like 0: no VAT to compute.
    if (rate.empty() || rate.size() > 2 || rate.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(rate.c_str());
}

// round(gross * percent / (100 + percent)), half away from zero: the VAT inside a gross amount.
int64_t VatInGross(int64_t gross, int percent)
{
    // Works on twice the value, so that an odd quotient shows a fraction of a half or more. For
    // gross 100 at 23 %, 4600 / 123 gives 37, then 37 / 2 = 18 plus 1 makes 19 (exactly 18.7). For
    // -100 it is -19. Wide is needed because an amount near 10^18 times 46 does not fit in
    // int64_t.
    const Decimal::Wide scaled = Decimal::Wide(gross) * percent * 2;
    const Decimal::Wide divisor = Decimal::Wide(100 + percent);
    Decimal::Wide doubled = scaled / divisor;
    Decimal::Wide half = doubled / 2 + (doubled % 2 != 0 ? (doubled < 0 ? -1 : 1) : 0);
    return static_cast<int64_t>(half);
}

void ReadLine(Node row, Fa3Line* line, Problems* problems)
{
    // Nine characters at most keep the number within int; a missing or non-numeric one gives 0.
    line->number = std::atoi(Text(row, "NrWierszaFa").substr(0, 9).c_str());
    line->name = Text(row, "P_7");
    line->unit = Text(row, "P_8A");
    line->quantity = Text(row, "P_8B");
    line->unitNet = Text(row, "P_9A");
    line->unitGross = Text(row, "P_9B");
    line->rate = Text(row, "P_12");
    // A line with P_12_XII in place of P_12 gets the rate name of the P_13_5 group, so GroupRate
    // can find it.
    if (line->rate.empty() && Child(row, "P_12_XII") != nullptr)
        line->rate = "OSS";
    line->splitPayment = Flag(row, "P_12_Zal_15");
    line->before = Flag(row, "StanPrzed");
    line->exchangeRate = Text(row, "KursWaluty");
    int64_t net = 0, gross = 0, vat = 0;
    const bool hasNet = Amount(row, "P_11", &net, problems);
    const bool hasGross = Amount(row, "P_11A", &gross, problems);
    const bool hasVat = Amount(row, "P_11Vat", &vat, problems);
    const int percent = PercentOf(line->rate);
    // A stated P_11Vat is taken as it is. Otherwise the VAT is the difference of gross and net
    // when both are there, or is worked out by the rate from the one that is. Rates without a
    // whole percent then give 0.
    if (!hasVat) {
        if (hasNet && hasGross)
            vat = gross - net;
        else if (hasGross)
            vat = percent > 0 ? VatInGross(gross, percent) : 0;
        else
            vat = percent > 0 ? Decimal::PercentOf(net, percent) : 0;
    }
    // Needs vat settled above. With only a gross of 12300 at 23 %, the VAT is 2300 and the net
    // 10000; with only a net, the gross is net plus VAT.
    line->net = hasNet ? net : (hasGross ? gross - vat : 0);
    line->vat = vat;
    line->gross = hasGross ? gross : line->net + vat;
}

void ReadLines(Node fa, Fa3Document* document, Problems* problems)
{
    // Dereferences fa without a test, so the caller must have found it; ReadFa returns early when
    // it is null.
    for (Node row = fa->children; row != nullptr; row = row->next) {
        if (!IsFa3(row, "FaWiersz"))
            continue;
        Fa3Line line;
        ReadLine(row, &line, problems);
        // One line with a gross unit price and no net one marks the whole document as priced
        // gross, and later lines do not undo it.
        document->grossPrices = document->grossPrices || (line.unitNet.empty() && !line.unitGross.empty());
        document->lines.push_back(std::move(line));
    }
}

// Without Platnosc the payment keeps its empty defaults. Of several due dates or bank accounts the
// first is taken, as Child stops at the first match.
void ReadPayment(Node fa, Fa3Payment* payment)
{
    Node node = Child(fa, "Platnosc");
    if (node == nullptr)
        return;
    payment->paid = Flag(node, "Zaplacono");
    payment->paidOn = Text(node, "DataZaplaty");
    payment->dueDate = Text(node, "TerminPlatnosci/Termin");
    payment->form = Text(node, "FormaPlatnosci");
    payment->description = Text(node, "OpisPlatnosci");
    // A term given in words is used only when OpisPlatnosci left the description empty. Its three
    // parts are joined by spaces: amount, unit, starting event.
    if (payment->description.empty()) {
        Node terms = Path(node, "TerminPlatnosci/TerminOpis");
        if (terms != nullptr)
            payment->description = Text(terms, "Ilosc") + " " + Text(terms, "Jednostka") + " " +
                                   Text(terms, "ZdarzeniePoczatkowe");
    }
    payment->account = Text(node, "RachunekBankowy/NrRB");
    payment->bank = Text(node, "RachunekBankowy/NazwaBanku");
}

void ReadNotes(Node fa, Fa3Notes* notes)
{
    Node adnotacje = Child(fa, "Adnotacje");
    notes->cashAccounting = Flag(adnotacje, "P_16");
    notes->selfBilling = Flag(adnotacje, "P_17");
    notes->reverseCharge = Flag(adnotacje, "P_18");
    notes->splitPayment = Flag(adnotacje, "P_18A");
    Node exemption = Child(adnotacje, "Zwolnienie");
    notes->exempt = Flag(exemption, "P_19");
    // The first basis with a text wins, in the order A, B, C.
    for (const char* basis : {"P_19A", "P_19B", "P_19C"})
        if (notes->exemptionBasis.empty())
            notes->exemptionBasis = Text(exemption, basis);
}

// Runs for every kind of invoice; where the elements are missing the texts stay empty. The buyer
// before the correction comes from ReadBuyers. The states before and after are not filled from a
// file.
void ReadCorrection(Node fa, Fa3Correction* correction)
{
    correction->reason = Text(fa, "PrzyczynaKorekty");
    correction->type = Text(fa, "TypKorekty");
    Node corrected = Child(fa, "DaneFaKorygowanej");
    correction->correctedNumber = Text(corrected, "NrFaKorygowanej");
    correction->correctedIssued = Text(corrected, "DataWystFaKorygowanej");
    correction->correctedKsefNumber = Text(corrected, "NrKSeFFaKorygowanej");
}

void ReadRemarks(Node root, Node fa, std::vector<std::string>* remarks)
{
    for (Node item = fa->children; item != nullptr; item = item->next)
        if (IsFa3(item, "DodatkowyOpis"))
            remarks->push_back(Text(item, "Klucz") + ": " + Text(item, "Wartosc"));
    Node footer = Child(root, "Stopka");
    // Remarks keep the file's order, additional descriptions first and footer texts after them.
    // Empty footers are left out.
    for (Node item = footer ? footer->children : nullptr; item != nullptr; item = item->next)
        if (IsFa3(item, "Informacje") && !Text(item, "StopkaFaktury").empty())
            remarks->push_back(Text(item, "StopkaFaktury"));
}

// The exchange rate the invoice gives: KursWalutyZ, else the one all its lines share.
std::string ExchangeRate(Node fa, const std::vector<Fa3Line>& lines)
{
    std::string rate = Text(fa, "KursWalutyZ");
    if (!rate.empty() || lines.empty())
        return rate;
    // One line that differs, or lacks a rate the others have, means there is no common rate:
    // "4.25" and "4.25" give "4.25", but "4.25" and an empty text give nothing.
    for (const Fa3Line& line : lines)
        if (line.exchangeRate != lines.front().exchangeRate)
            return std::string();
    return lines.front().exchangeRate;
}

// A failed check does not stop the reading, so the document is filled as far as possible. As
// Problems keeps only the first complaint, the order of the checks decides which reason the user
// sees.
void ReadFa(Node root, Fa3Document* document, Problems* problems)
{
    Node fa = Child(root, "Fa");
    if (fa == nullptr) {
        problems->Add("brak części Fa (dane faktury)");
        return;
    }
    document->currency = Text(fa, "KodWaluty");
    document->issued = Text(fa, "P_1");
    document->place = Text(fa, "P_1M");
    document->number = Text(fa, "P_2");
    document->sold = Text(fa, "P_6");
    document->soldFrom = Text(fa, "OkresFa/P_6_Od");
    document->soldTo = Text(fa, "OkresFa/P_6_Do");
    document->kind = Text(fa, "RodzajFaktury");
    if (document->currency.size() != 3)
        problems->Add("brak kodu waluty (KodWaluty)");
    if (!IsDate(document->issued))
        problems->Add("brak daty wystawienia (P_1)");
    if (document->number.empty())
        problems->Add("brak numeru faktury (P_2)");
    if (document->kind.empty())
        problems->Add("brak rodzaju faktury (RodzajFaktury)");
    // Lines must be read first: ReadSums names its groups by their rates and ExchangeRate compares
    // theirs.
    ReadLines(fa, document, problems);
    ReadSums(fa, document, problems);
    document->exchangeRate = ExchangeRate(fa, document->lines);
    ReadPayment(fa, &document->payment);
    ReadNotes(fa, &document->notes);
    ReadCorrection(fa, &document->correction);
    ReadBuyers(root, fa, document);
    ReadRemarks(root, fa, &document->remarks);
}

// What KodFormularza says, or why it is not FA(3).
bool CheckForm(Node root, Problems* problems)
{
    Node form = Path(root, "Naglowek/KodFormularza");
    // xmlGetNoNsProp returns an allocated copy, so it is moved into a string and freed before any
    // return. xmlFree accepts null.
    xmlChar* system = form ? xmlGetNoNsProp(form, BAD_CAST "kodSystemowy") : nullptr;
    const std::string code = system ? reinterpret_cast<const char*>(system) : "";
    xmlFree(system);
    // Both the element's text and its kodSystemowy must match, the same values Fa3Writer::Prefix
    // writes.
    if (form == nullptr || TextOf(form) != "FA" || code != "FA (3)") {
        problems->Add("to nie jest faktura FA(3)" + (code.empty() ? std::string() : " (" + code.substr(0, 40) + ")"));
        return false;
    }
    return true;
}

// These let unique_ptr free libxml2's objects on every return path. The tree does not belong to
// the parser context, so it outlives the context when Parse returns.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// Parses bytes as a plain XML document: no DTD (an invoice never has one, and one could
// define entities), nothing from the network, no output on standard error.
std::unique_ptr<xmlDoc, DocFree> Parse(const std::string& bytes, std::string* problem)
{
    static std::once_flag initialised;
    // xmlInitParser sets up libxml2's global state, so it runs once, before the first parse, even
    // when several threads call Read together.
    std::call_once(initialised, [] { xmlInitParser(); });
    std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context) {
        *problem = "brak pamięci na odczyt pliku";
        return nullptr;
    }
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    // The cast to int relies on Read having refused anything above kMaxBytes.
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
    if (!doc) {
        // The error belongs to the context, so its message is copied while the context lives.
        // libxml2 ends messages with a line break, which is trimmed to fit a one-line reason.
        const xmlError* error = xmlCtxtGetLastError(context.get());
        std::string why = error && error->message ? error->message : "";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        *problem = "plik nie jest poprawnym XML" +
                   (why.empty() ? std::string() : " (wiersz " + std::to_string(error->line) + ": " + why + ")");
        return nullptr;
    }
    // The parser accepts a DOCTYPE under these options, so it is refused here, on the finished
    // tree.
    if (doc->intSubset != nullptr || doc->extSubset != nullptr) {
        *problem = "plik zawiera deklarację DTD, której faktura FA(3) nie ma";
        return nullptr;
    }
    return doc;
}

} // namespace

bool Fa3Reader::Read(const std::string& bytes, Fa3Document* document, std::string* problem)
{
    *document = Fa3Document();
    // Fa3Document starts as a "VAT" invoice in "PLN". Both are cleared so that a file lacking them
    // does not appear to state them.
    document->currency.clear();
    document->kind.clear();
    problem->clear();
    if (bytes.size() > kMaxBytes) {
        *problem = "plik jest większy niż " + std::to_string(kMaxBytes >> 20) + " MB";
        return false;
    }
    std::unique_ptr<xmlDoc, DocFree> doc = Parse(bytes, problem);
    if (!doc)
        return false;
    // Nodes point into doc, which is freed on return; the document keeps only copied strings.
    Node root = xmlDocGetRootElement(doc.get());
    Problems problems;
    if (!IsFa3(root, "Faktura")) {
        *problem = "to nie jest faktura FA(3) (element główny nie jest Fakturą w przestrzeni nazw FA(3))";
        return false;
    }
    // Past this point a wrong form code leaves the document empty, while a bad field leaves it
    // partly filled.
    if (CheckForm(root, &problems)) {
        ReadSeller(root, document, &problems);
        ReadFa(root, document, &problems);
    }
    *problem = problems.First();
    return problem->empty();
}

void Fa3Reader::Totals(const Fa3Document& document, int64_t* net, int64_t* vat, int64_t* gross)
{
    // Each field holds less than 10^18 grosze, but nothing stops a file filling all of them.
    Decimal::Wide nets = 0, vats = 0;
    // Summed in Wide because 13 groups of nearly 10^18 exceed the 9.2 * 10^18 of int64_t;
    // Saturated brings the result back into range. The gross is P_15 itself, so it need not equal
    // net plus VAT.
    for (const Fa3RateSum& sum : document.sums) {
        nets += sum.net;
        vats += sum.vat;
    }
    *net = Decimal::Saturated(nets);
    *vat = Decimal::Saturated(vats);
    *gross = document.total;
}
