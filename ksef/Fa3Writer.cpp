/*
 * Writes an Fa3Document out as FA(3) XML, in two parts. Prefix makes the header and the seller,
 * which depend on nothing in the invoice, so one prefix can serve several invoices of a seller.
 * Write opens Faktura, puts that prefix in first, then adds the buyer and the Fa part. The helpers
 * share one XmlWriter, and the order of their calls is the order of elements in the file, so
 * moving a call changes the document. Nothing is checked or computed here beyond adding up rate
 * rows that share a field.
 */
#include "ksef/Fa3Writer.h"

#include "ksef/Decimal.h"
#include "ksef/XmlWriter.h"

namespace {

// The same address as in Fa3Reader.cpp, which rejects a file with any other; the two must change
// together.
const char* const kNamespace = "http://crd.gov.pl/wzor/2025/06/25/13775/";

std::string Amount(int64_t grosze) { return Decimal::FromGrosze(grosze); }

void WriteAddress(XmlWriter* out, const Fa3Party& party)
{
    // The first line decides for the whole element: without it neither the country nor a second
    // line is written.
    if (party.addressLine1.empty())
        return;
    out->Open("Adres");
    out->Element("KodKraju", party.country);
    out->Element("AdresL1", party.addressLine1);
    if (!party.addressLine2.empty())
        out->Element("AdresL2", party.addressLine2);
    out->Close();
}

void WriteIdentity(XmlWriter* out, const Fa3Party& party)
{
    // Mirrors ReadIdentity: the kind alone selects the elements, so idPrefix is ignored for a NIP
    // and id for BrakID.
    switch (party.idKind) {
    case Fa3Party::IdKind::kNip:
        out->Element("NIP", party.id);
        break;
    case Fa3Party::IdKind::kVatUe:
        out->Element("KodUE", party.idPrefix);
        out->Element("NrVatUE", party.id);
        break;
    case Fa3Party::IdKind::kOther:
        out->Element("KodKraju", party.idPrefix);
        out->Element("NrID", party.id);
        break;
    case Fa3Party::IdKind::kNone:
        out->Element("BrakID", "1");
        break;
    }
}

// The buyer's identification, name and address: Podmiot2, or Podmiot2K of a correction.
void WriteBuyerData(XmlWriter* out, const Fa3Party& buyer)
{
    out->Open("DaneIdentyfikacyjne");
    WriteIdentity(out, buyer);
    out->Element("Nazwa", buyer.name);
    out->Close();
    WriteAddress(out, buyer);
}

void WriteBuyer(XmlWriter* out, const Fa3Party& buyer)
{
    out->Open("Podmiot2");
    WriteBuyerData(out, buyer);
    // JST and GV are the same for every buyer, as Fa3Party has no field for them. They stand here
    // and not in WriteBuyerData because Podmiot2K goes without them.
    out->Element("JST", "2");
    out->Element("GV", "2");
    out->Close();
}

// What a correction states of the invoice it corrects, and the buyer as it was there when
// the correction changes the buyer's data.
void WriteCorrection(XmlWriter* out, const Fa3Correction& correction)
{
    out->Element("PrzyczynaKorekty", correction.reason);
    out->Element("TypKorekty", correction.type);
    out->Open("DaneFaKorygowanej");
    out->Element("DataWystFaKorygowanej", correction.correctedIssued);
    out->Element("NrFaKorygowanej", correction.correctedNumber);
    // Exactly one marker is written: NrKSeFN when the corrected invoice has no KSeF number, or
    // NrKSeF followed by the number.
    if (correction.correctedKsefNumber.empty()) {
        out->Element("NrKSeFN", "1");
    } else {
        out->Element("NrKSeF", "1");
        out->Element("NrKSeFFaKorygowanej", correction.correctedKsefNumber);
    }
    out->Close();
    if (correction.hasBuyerBefore) {
        out->Open("Podmiot2K");
        WriteBuyerData(out, correction.buyerBefore);
        out->Close();
    }
}

// One field pair per FA(3) field, in the order of the rows, rows of one field added up.
void WriteSums(XmlWriter* out, const Fa3Document& document)
{
    const std::vector<Fa3RateSum>& sums = document.sums;
    for (size_t i = 0; i < sums.size(); i++) {
        // The row was already added to the one before it. This compares neighbours only, so rows
        // of one field must stand next to each other in sums, or the field would be written twice.
        if (i > 0 && sums[i].netField == sums[i - 1].netField)
            continue;
        int64_t net = 0, vat = 0;
        // Takes in the run of rows that starts at i. Rows of 10000 + 2300 at 23 % and 5000 + 1100
        // at 22 %, both in P_13_1, give one P_13_1 of 15000 grosze and one P_14_1 of 3400.
        for (size_t j = i; j < sums.size() && sums[j].netField == sums[i].netField; j++) {
            net += sums[j].net;
            vat += sums[j].vat;
        }
        out->Element(sums[i].netField, Amount(net));
        if (!sums[i].vatField.empty())
            out->Element(sums[i].vatField, Amount(vat));
    }
    out->Element("P_15", Amount(document.total));
}

// FA(3) wants an answer either way in these fields, so false is written as "2" and not left out.
// Flag in the reader takes it back as false.
const char* YesNo(bool yes) { return yes ? "1" : "2"; }

void WriteNotes(XmlWriter* out, const Fa3Notes& notes)
{
    out->Open("Adnotacje");
    out->Element("P_16", YesNo(notes.cashAccounting));
    out->Element("P_17", YesNo(notes.selfBilling));
    out->Element("P_18", YesNo(notes.reverseCharge));
    out->Element("P_18A", YesNo(notes.splitPayment));
    out->Open("Zwolnienie");
    // Elements ending in N carry the negative answer as "1", unlike the "2" of YesNo. Either P_19
    // with its basis or P_19N is written, never both.
    if (notes.exempt) {
        out->Element("P_19", "1");
        out->Element("P_19A", notes.exemptionBasis);
    } else {
        out->Element("P_19N", "1");
    }
    out->Close();
    // New means of transport, P_23 and the margin schemes have no field in Fa3Notes, so their
    // negative answers are fixed.
    out->Open("NoweSrodkiTransportu");
    out->Element("P_22N", "1");
    out->Close();
    out->Element("P_23", "2");
    out->Open("PMarzy");
    out->Element("P_PMarzyN", "1");
    out->Close();
    out->Close();
}

// Name and unit are left out when empty; quantity, unit price, value and rate are written for each
// line. The choice of net or gross fields follows the document's flag, so all lines of one invoice
// use the same pair.
void WriteLines(XmlWriter* out, const Fa3Document& document)
{
    for (const Fa3Line& line : document.lines) {
        out->Open("FaWiersz");
        out->Element("NrWierszaFa", std::to_string(line.number));
        if (!line.name.empty())
            out->Element("P_7", line.name);
        if (!line.unit.empty())
            out->Element("P_8A", line.unit);
        out->Element("P_8B", line.quantity);
        // Priced gross, a line shows the gross unit price and value instead (art. 106e ust. 7).
        if (document.grossPrices) {
            out->Element("P_9B", line.unitGross);
            out->Element("P_11A", Amount(line.gross));
        } else {
            out->Element("P_9A", line.unitNet);
            out->Element("P_11", Amount(line.net));
        }
        out->Element("P_12", line.rate);
        // Unlike the notes, these marks appear only when set; a missing element reads back as
        // false.
        if (line.splitPayment)
            out->Element("P_12_Zal_15", "1");
        if (line.before)
            out->Element("StanPrzed", "1");
        out->Close();
    }
}

void WritePayment(XmlWriter* out, const Fa3Payment& payment)
{
    out->Open("Platnosc");
    if (!payment.dueDate.empty()) {
        out->Open("TerminPlatnosci");
        out->Element("Termin", payment.dueDate);
        out->Close();
    }
    out->Element("FormaPlatnosci", payment.form);
    // The bank's name belongs to the account, so without an account number it is not written.
    if (!payment.account.empty()) {
        out->Open("RachunekBankowy");
        out->Element("NrRB", payment.account);
        if (!payment.bank.empty())
            out->Element("NazwaBanku", payment.bank);
        out->Close();
    }
    out->Close();
}

// The sums and notes come before the lines, and the data of a correction stands directly after
// RodzajFaktury. Currency, dates and number are written as they are, so the caller must have them
// filled in.
void WriteFa(XmlWriter* out, const Fa3Document& document)
{
    out->Open("Fa");
    out->Element("KodWaluty", document.currency);
    out->Element("P_1", document.issued);
    if (!document.place.empty())
        out->Element("P_1M", document.place);
    out->Element("P_2", document.number);
    // The date of sale is given only where it differs from the date of issue.
    if (!document.sold.empty() && document.sold != document.issued)
        out->Element("P_6", document.sold);
    WriteSums(out, document);
    WriteNotes(out, document.notes);
    out->Element("RodzajFaktury", document.kind);
    if (document.kind == "KOR")
        WriteCorrection(out, document.correction);
    WriteLines(out, document);
    WritePayment(out, document.payment);
    out->Close();
}

} // namespace

// createdAt goes into DataWytworzeniaFa unchanged. The result is a fragment with two sibling
// elements and no namespace of its own, so it is not a document until Write places it inside
// Faktura.
std::string Fa3Writer::Prefix(const Fa3Party& seller, const std::string& createdAt)
{
    XmlWriter out(1);
    out.Open("Naglowek");
    out.Element("KodFormularza", "FA", {{"kodSystemowy", "FA (3)"}, {"wersjaSchemy", "1-0E"}});
    out.Element("WariantFormularza", "3");
    out.Element("DataWytworzeniaFa", createdAt);
    out.Element("SystemInfo", "Kolvex");
    out.Close();
    out.Open("Podmiot1");
    if (!seller.idPrefix.empty())
        out.Element("PrefiksPodatnika", seller.idPrefix);
    out.Open("DaneIdentyfikacyjne");
    out.Element("NIP", seller.id);
    out.Element("Nazwa", seller.name);
    out.Close();
    WriteAddress(&out, seller);
    out.Close();
    return out.Text();
}

std::string Fa3Writer::Write(const Fa3Document& document, const std::string& prefix)
{
    XmlWriter out;
    // The default namespace declared here covers the inserted prefix as well, and makes its
    // elements FA(3) ones.
    out.Open("Faktura", {{"xmlns", kNamespace}});
    out.Fragment(prefix);
    WriteBuyer(&out, document.buyer);
    WriteFa(&out, document);
    out.Close();
    return out.Take();
}
