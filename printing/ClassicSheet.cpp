/*
 * Fills the sheet that the classic page draws, from either of two sources: Read takes a stored
 * invoice out of the database and works out its amounts, Of takes over the figures an FA(3)
 * document already states. Both end with the same rows, sums and amount due, so the page need not
 * know where they came from. An amount is either exact grosze or a plain computed value, and
 * Amount::Text hides the difference. The database path uses plain values only when the exact
 * computation refuses the lines.
 */
#include "printing/ClassicSheet.h"

#include "ksef/Decimal.h"
#include "ksef/Fa3Document.h"
#include "ksef/InvoiceFigures.h"
#include "printing/PageFormat.h"
#include "store/AmountRules.h"
#include "store/DateRules.h"
#include "store/dbResult.h"
#include "store/dbSQL.h"

namespace {

// The enums below index the results of these three queries by position, so a column added, dropped
// or moved here needs the same change there.
const char kInvoiceQuery[] =
    "SELECT numer, miejsce_wystawienia, data_wystawienia, data_sprzedazy, \n  \t\t   "
    "nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, nabywca_imie, "
    "termin, forma_platnosci FROM documents WHERE id=";
const char kSellerQuery[] =
    "SELECT firma, ulica_nr, kod, miasto, nip, imie, nazwisko, bank, nr_konta FROM config "
    "WHERE id=1";
const char kLinesQuery[] =
    "SELECT nazwa,ilosc,jm, suma_netto, vat FROM documents_zamowienie WHERE id_document=";

// Columns of the invoice row.
enum {
    kNumer,
    kMiejsce,
    kDataWystawienia,
    kDataSprzedazy,
    kNabywcaNazwa,
    kNabywcaAdres,
    kNabywcaKod,
    kNabywcaMiasto,
    kNabywcaNip,
    kNabywcaImie,
    kTermin,
    kFormaPlatnosci,
};
// Columns of the seller row.
enum { kFirma, kUlica, kKod, kMiasto, kNip, kImie, kNazwisko, kBank, kNrKonta };
// Columns of a line row.
enum { kNazwa, kIlosc, kJm, kSumaNetto, kVat };

// forma_platnosci of a bank transfer ("Przelew").
const int32 kPrzelew = 1;

using Amount = ClassicSheet::Amount;

// Rows count from 1 and columns from 0; the invoice and seller queries select by id, so row 1 is
// the one wanted.
std::string Cell(const dbResult& result, int32 column) { return result.Text(1, column); }

// The lines' figures as FA(3) states them; false (and the note why) where it cannot.
bool Figures(const dbResult& lines, InvoiceFigures* figures, std::string* note)
{
    KsefInvoice stored;
    // Only the net sum and the rate go into the computation. The lines keep their order, which
    // lets ReadRows pair each figure with its row again.
    for (int32 row = 1; row <= lines.Rows(); row++)
        stored.lines.push_back({"", "", "", lines.Text(row, kSumaNetto), lines.Text(row, kVat), ""});
    return figures->Compute(stored, ZeroRateKind::kKR, note);
}

void ReadRows(const dbResult& lines, ClassicSheet* sheet)
{
    InvoiceFigures figures;
    // One refusal switches the whole invoice to the plain arithmetic below, so exact and plain
    // amounts are not mixed in a total. The note then stays on the sheet and is printed; on
    // success it is cleared.
    const bool exact = Figures(lines, &figures, &sheet->note);
    ClassicSheet::Sum razem{"Razem", "", {}, {}, {}, true, 3};
    if (exact) {
        sheet->note.clear();
        int64_t net = 0, vat = 0;
        // The total is built from the sums per rate and not from the rows, in whole grosze, so no
        // rounding enters here.
        for (const InvoiceFigures::RateSum& sum : figures.Rates()) {
            net += static_cast<int64_t>(sum.net);
            vat += static_cast<int64_t>(sum.vat);
        }
        razem.net = Amount::Of(net);
        razem.vat = Amount::Of(vat);
        razem.gross = Amount::Of(static_cast<int64_t>(figures.Total()));
    }
    for (int32 row = 1; row <= lines.Rows(); row++) {
        const std::string rate = lines.Text(row, kVat);
        const std::string netText = lines.Text(row, kSumaNetto);
        ClassicSheet::Row line;
        line.number = std::to_string(row);
        line.name = lines.Text(row, kNazwa);
        line.quantity = lines.Text(row, kIlosc);
        line.unit = lines.Text(row, kJm);
        line.rate = rate == "zw" ? "zw" : rate + "%";
        if (exact) {
            // Result rows start at 1 and the figures at 0: row 1 takes Lines()[0].
            const InvoiceFigures::Line& figure = figures.Lines()[size_t(row - 1)];
            line.net = Amount::Of(figure.net);
            line.vat = Amount::Of(figure.vat);
            line.gross = Amount::Of(figure.gross);
        } else {
            // VAT is the difference of gross and net, so the three amounts of a row agree before
            // they are rounded for print. A "zw" line adds to the net and gross totals but not to
            // the VAT total.
            line.net.value = ReadAmount(netText);
            line.gross.value = ObliczBrutto(netText.c_str(), rate.c_str());
            line.vat.value = line.gross.value - line.net.value;
            razem.net.value += line.net.value;
            razem.gross.value += line.gross.value;
            if (rate != "zw")
                razem.vat.value += line.vat.value;
        }
        sheet->rows.push_back(std::move(line));
    }
    sheet->sums.push_back(razem);
    sheet->due = razem.gross;
}

// A line's P_12 in the rate column as the page writes a stored rate: "23%", "0%", "zw".
std::string RateText(const std::string& p12)
{
    // rfind with position 0 tests the start only: "0 KR" gives "0%", while a rate such as "23"
    // goes on to PageFormat.
    if (p12.rfind("0 ", 0) == 0)
        return "0%";
    return PageFormat::Rate(p12);
}

// The party's number as the page's "NIP:" shows a stored one: an EU number with its
// country's prefix, any other as it is.
ClassicSheet::Party PartyOf(const Fa3Party& party)
{
    // With the prefix "DE" and the id "123456789" the page shows "DE123456789".
    const std::string number = party.idKind == Fa3Party::IdKind::kVatUe ? party.idPrefix + party.id : party.id;
    return {party.name, party.addressLine1, party.addressLine2, number};
}

void AddRows(const Fa3Document& document, ClassicSheet* sheet)
{
    const bool correction = PageFormat::IsCorrection(document);
    bool captioned[2] = {false, false}; // after, before
    for (const Fa3Line& line : document.lines) {
        // The flag before serves as the index: 0 for lines after the correction, 1 for lines
        // before it. Each caption is put in once, ahead of the first line of its state, so the
        // lines of one state should stand together in the document.
        if (correction && !captioned[line.before]) {
            ClassicSheet::Row caption;
            caption.caption = true;
            caption.name = line.before ? "Przed korektą:" : "Po korekcie:";
            sheet->rows.push_back(caption);
            captioned[line.before] = true;
        }
        ClassicSheet::Row row;
        row.number = std::to_string(line.number);
        row.name = line.name;
        row.quantity = line.quantity;
        row.unit = line.unit;
        row.rate = RateText(line.rate);
        row.net = Amount::Of(line.net);
        row.vat = Amount::Of(line.vat);
        row.gross = Amount::Of(line.gross);
        sheet->rows.push_back(std::move(row));
    }
}

// The sum of the rate of `like` among sums (zero where that rate is not there).
Fa3RateSum SumLike(const std::vector<Fa3RateSum>& sums, const Fa3RateSum& like)
{
    // The rate alone is not enough to tell two sums apart, so the field that holds the net must
    // match too.
    for (const Fa3RateSum& sum : sums)
        if (sum.rate == like.rate && sum.netField == like.netField)
            return sum;
    // The zero sum keeps the rate, so a rate new in the correction still prints a full "Przed
    // korektą" row, with zeros.
    return {like.rate, like.netField, like.vatField, 0, 0, 0};
}

ClassicSheet::Sum SumRow(const char* label, const Fa3RateSum& sum, bool bold)
{
    return {label, RateText(sum.rate), Amount::Of(sum.net), Amount::Of(sum.vat), Amount::Of(sum.gross), bold, 6};
}

void AddSums(const Fa3Document& document, ClassicSheet* sheet)
{
    int64_t net = 0, vat = 0;
    for (const Fa3RateSum& sum : document.sums) {
        net += sum.net;
        vat += sum.vat;
    }
    // Net and VAT are added up over the rates, but the gross is the document's own total and is
    // not recomputed.
    const ClassicSheet::Sum razem{"Razem", "", Amount::Of(net), Amount::Of(vat), Amount::Of(document.total), true, 3};
    if (!PageFormat::IsCorrection(document)) {
        sheet->sums.push_back(razem);
        return;
    }
    // Per rate the states before and after, and the difference the correction states.
    const Fa3Correction& correction = document.correction;
    // A correction that states neither the sums before nor those after gets only its difference
    // rows; printing zeros for both would claim states it never gave.
    const bool states = !correction.sumsBefore.empty() || !correction.sumsAfter.empty();
    for (const Fa3RateSum& difference : document.sums) {
        if (states) {
            sheet->sums.push_back(SumRow("Przed korektą", SumLike(correction.sumsBefore, difference), false));
            sheet->sums.push_back(SumRow("Po korekcie", SumLike(correction.sumsAfter, difference), false));
        }
        sheet->sums.push_back(SumRow("Różnica", difference, true));
    }
    // With a single rate the difference row already serves as the total. Two rates with their
    // states give six rows and then "Razem".
    if (document.sums.size() != 1)
        sheet->sums.push_back(razem);
}

} // namespace

std::string ClassicSheet::Amount::Text(int width) const
{
    if (!exact)
        return FormatAmount(value, width);
    // The decimal figure itself, padded as "%<width>.2f" pads.
    std::string text = Decimal::FromGrosze(grosze);
    // The width is a minimum: at width 7 "12.30" gets two spaces in front, and a longer text is
    // left whole. The check also keeps the unsigned subtraction from wrapping. The page draws
    // amounts from a fixed left edge in the fixed font, so this padding is what lines up their
    // right ends.
    if (text.size() < size_t(width))
        text.insert(0, size_t(width) - text.size(), ' ');
    return text;
}

ClassicSheet ClassicSheet::Read(dbSQL& db, int64 id)
{
    ClassicSheet sheet;
    const dbResult invoice = db.fetch_row(kInvoiceQuery + std::to_string(id));
    const dbResult seller = db.fetch_row(kSellerQuery);
    sheet.number = Cell(invoice, kNumer);
    sheet.place = Cell(invoice, kMiejsce);
    sheet.issued = Cell(invoice, kDataWystawienia);
    sheet.sold = Cell(invoice, kDataSprzedazy);
    sheet.seller = {Cell(seller, kFirma), Cell(seller, kUlica), Cell(seller, kKod) + " " + Cell(seller, kMiasto),
                    Cell(seller, kNip)};
    sheet.bank = Cell(seller, kBank);
    sheet.account = Cell(seller, kNrKonta);
    sheet.buyer = {Cell(invoice, kNabywcaNazwa), Cell(invoice, kNabywcaAdres),
                   Cell(invoice, kNabywcaKod) + " " + Cell(invoice, kNabywcaMiasto), Cell(invoice, kNabywcaNip)};
    sheet.transfer = ReadWholeNumber(Cell(invoice, kFormaPlatnosci)) == kPrzelew;
    if (sheet.transfer) {
        // The stored term is not itself the day count: GetIleDni turns it into one, which
        // GetDateSet applies to the issue date, so issued must be filled first. Without a transfer
        // the page prints no payment block and needs no date.
        const int32 days = ReadWholeNumber(GetIleDni(db, ReadWholeNumber(Cell(invoice, kTermin))));
        sheet.dueDate = GetDateSet(sheet.issued, days);
    }
    ReadRows(db.fetch_row(kLinesQuery + std::to_string(id)), &sheet);
    return sheet;
}

ClassicSheet ClassicSheet::Of(const Fa3Document& document)
{
    ClassicSheet sheet;
    sheet.title = PageFormat::IsCorrection(document) ? PageFormat::Title(document.kind) : "FAKTURA VAT";
    sheet.number = document.number;
    sheet.place = document.place;
    sheet.issued = document.issued;
    // The page prints the sale date on every invoice, so a document without one shows its issue
    // date there.
    sheet.sold = document.sold.empty() ? document.issued : document.sold;
    sheet.seller = PartyOf(document.seller);
    sheet.buyer = PartyOf(document.buyer);
    sheet.bank = document.payment.bank;
    sheet.account = PageFormat::Account(document.payment.account);
    // The document holds the payment form as text, the database as the number kPrzelew; both lead
    // to the same flag, which decides whether the page prints the due date, bank and account.
    sheet.transfer = document.payment.form == "6";
    sheet.dueDate = document.payment.dueDate;
    if (PageFormat::IsCorrection(document)) {
        sheet.correction = PageFormat::CorrectionFacts(document.correction);
        if (document.correction.hasBuyerBefore)
            sheet.correction.push_back("Nabywca przed korektą: " +
                                       PageFormat::PartyInLine(document.correction.buyerBefore));
    }
    AddRows(document, &sheet);
    AddSums(document, &sheet);
    // The label carries the sign, so the amount is made positive: a total of -12300 grosze becomes
    // "Do zwrotu" with 123.00, and the words the page spells from it have no minus either. The
    // sums above keep their signs.
    const bool refund = document.total < 0;
    sheet.dueLabel = refund ? "Do zwrotu" : "Do zapłaty";
    sheet.due = Amount::Of(refund ? -document.total : document.total);
    return sheet;
}
