/*
 * Holds an invoice's lines as rows of a column list, where the rows' texts are the working data:
 * the listing methods fill them from the database or from DocumentLine values, the editing methods
 * replace them, and Line, ReadLines and Total read them back. One flag, fGrossPrices, governs the
 * whole list and decides what the unit price and gross texts mean. ListProdukty sets it from the
 * stored invoice before it adds rows, and ReadLines and Total follow it, so it has to agree with
 * the rows already there.
 */
#include "invoices/DocumentLineList.h"

#include <cstring>
#include <string>

#include "invoices/DocProductItem.h"
#include "invoices/DocumentCommands.h"
#include "invoices/DocumentWriter.h"
#include "invoices/LineRules.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BView.h"
#include "store/AmountRules.h"
#include "store/RecordId.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"

namespace {

// The order must match the Column enum: the spacer is index 0, so "ID" is 1 and "MPP" is 10. A
// hidden column still carries text that Line reads back, such as the PKWiU and the unit price.
const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 40, CLV_HIDDEN, 20},
    // "Vat" wide enough for the rates FA(3) names ("0 WDT"), taken from "Nazwa".
    {"Nazwa", 266, CLV_NOT_RESIZABLE, 20},
    {"Ilość", 34, CLV_NOT_RESIZABLE, 20},
    {"Cena netto", 84, CLV_NOT_RESIZABLE, 20},
    {"Vat", 40, CLV_NOT_RESIZABLE, 20},
    {"Cena brutto", 84, CLV_NOT_RESIZABLE, 20},
    {"PKWiU", 0, CLV_HIDDEN, 20},
    {"Jm", 26, CLV_NOT_RESIZABLE, 20},
    {"Cena Netto Jednostkowa", 0, CLV_HIDDEN, 20},
    {"MPP", 0, CLV_HIDDEN, 20},
};

} // namespace

DocumentLineList::DocumentLineList(BView* parent, BRect frame, dbSQL& db, Mode mode)
    : fDb(db),
      fMode(mode)
{
    BView* container = nullptr;
    fList = new ColumnListView(frame, &container, nullptr, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                               B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
                               B_SINGLE_SELECTION_LIST, false, true, true, true, B_FANCY_BORDER,
                               be_plain_font);
    fList->AddColumns(kColumns);
    if (fMode == kEditable) {
        SetSelectionMessage();
        fList->SetInvocationMessage(new BMessage(kMsgLineInvoked));
    }
    // The list hands back its surrounding container through the pointer, and that outer view is
    // the one to attach, not the list.
    parent->AddChild(container);
}

// Makes a new message at each call, because RemoveLine takes the old one away and calls this to
// bring it back. The mode test keeps a read-only list silent after a removal too.
void DocumentLineList::SetSelectionMessage()
{
    if (fMode == kEditable)
        fList->SetSelectionMessage(new BMessage(kMsgLineSelected));
}

// Puts two reads of the same lines together by position: the line texts from the query and the
// sale facts from SaleDetails. The pairing holds only while both come in the same order. Rows are
// appended, so a list that is to show just this invoice must be empty before the call.
void DocumentLineList::ListProdukty(const char* id)
{
    // Saved order: the lines come back as they were listed.
    dbResult rows = fDb.fetch_row(
        "SELECT id, nazwa, ilosc, suma_netto, vat, pkwiu, jm, netto FROM documents_zamowienie "
        "WHERE id_document='" +
        IdText(ReadId(id)) + "' ORDER BY id");
    SaleDetails details(fDb);
    DocumentSale sale;
    std::vector<LineSale> facts;
    details.ReadDocument(ReadId(id), &sale);
    details.ReadLines(ReadId(id), &facts);
    // A line an older copy saved without its gross reads the invoice as priced net.
    fGrossPrices = sale.grossPrices && static_cast<int32>(facts.size()) == rows.Rows();
    // The flag is shared by all lines, so a single empty gross turns the whole invoice to net
    // pricing. With three rows and two facts it is already false before this loop.
    for (const LineSale& fact : facts)
        fGrossPrices = fGrossPrices && !fact.gross.empty();
    // Result rows count from 1 but facts from 0, so row 1 goes with facts[0]. A row beyond the
    // last fact gets a default LineSale.
    for (int32 row = 1; row <= rows.Rows(); row++) {
        const LineSale fact = row <= static_cast<int32>(facts.size()) ? facts[row - 1] : LineSale();
        LineTexts line;
        line.name = rows.Text(row, 1);
        line.quantity = rows.Text(row, 2);
        line.net = rows.Text(row, 3);
        line.rate = ShownRate(rows.Cell(row, 4));
        // Priced gross, the stored amount is shown as it is, since working it out again from the
        // net could differ by a grosz. Otherwise it comes from the net and the rate as stored, not
        // from the rate's shown form.
        line.gross = fGrossPrices ? fact.gross : FormatAmount(LineGross(rows.Cell(row, 3), rows.Cell(row, 4)));
        line.pkwiu = rows.Text(row, 5);
        line.unit = rows.Text(row, 6);
        line.unitPrice = fGrossPrices ? fact.unitGross : rows.Text(row, 7);
        line.splitPayment = fact.splitPayment;
        fList->AddItem(new DocProductItem(rows.Cell(row, 0), line));
    }
}

// Fills the texts as for net pricing: the gross is worked out from the net and the stored rate,
// and the unit price is the net one. fGrossPrices is left unchanged.
void DocumentLineList::ListLines(const std::vector<DocumentLine>& lines)
{
    for (const DocumentLine& line : lines) {
        LineTexts texts;
        texts.name = line.name;
        texts.quantity = line.quantity;
        texts.net = line.net;
        texts.rate = ShownRate(line.rate.c_str());
        texts.gross = FormatAmount(LineGross(line.net.c_str(), line.rate.c_str()));
        texts.pkwiu = line.pkwiu;
        texts.unit = line.unit;
        texts.unitPrice = line.unitPrice;
        texts.splitPayment = line.splitPayment;
        fList->AddItem(new DocProductItem("id", texts));
    }
}

void DocumentLineList::ZeroLines()
{
    for (int32 index = 0; index < fList->CountItems(); index++) {
        const CLVListItem* row = fList->ItemAt(index);
        // The amounts go through LineFromFields with quantity "0", so they are made by the same
        // rules as those of a typed line. Rows are changed in place, which keeps the count and
        // order steady during the loop.
        ChangeLine(index, LineFromFields(row->ColumnText(kNameColumn), "0", row->ColumnText(kUnitPriceColumn),
                                         row->ColumnText(kRateColumn), row->ColumnText(kPkwiuColumn),
                                         row->ColumnText(kUnitColumn)));
    }
}

void DocumentLineList::AddLine(const LineTexts& line)
{
    fList->AddItem(new DocProductItem("id", line));
}

bool DocumentLineList::ChangeLine(int32 index, const LineTexts& line)
{
    // The cast relies on the rows being DocProductItem objects, as those added in this class are.
    auto* row = static_cast<DocProductItem*>(fList->ItemAt(index));
    if (row == nullptr)
        return false;
    row->SetLineTexts(line);
    fList->InvalidateItem(index);
    return true;
}

void DocumentLineList::RemoveLine(int32 index)
{
    // The list's notice that the selection went away is not the user's deselection: it
    // must not end changing another line.
    fList->SetSelectionMessage(nullptr);
    // RemoveItem gives the row back to the caller, so it is deleted here.
    delete fList->RemoveItem(index);
    SetSelectionMessage();
}

bool DocumentLineList::SearchNazwa(const char* name) const
{
    for (const CLVListItem* row : fList->Items()) {
        // The comparison is byte for byte: "Papier" and "papier" count as different names.
        if (strcmp(row->ColumnText(kNameColumn), name) == 0)
            return true;
    }
    return false;
}

std::vector<DocumentLine> DocumentLineList::ReadLines() const
{
    std::vector<DocumentLine> lines;
    lines.reserve(fList->CountItems());
    for (int32 index = 0; index < fList->CountItems(); index++) {
        const LineTexts line = Line(index);
        // The values are matched to DocumentLine's fields by position, and most are strings, so
        // reordering the fields there would swap data without an error.
        DocumentLine stored{line.name, line.net, StoredRate(line.rate.c_str()), line.quantity, line.pkwiu,
                            line.unit, line.unitPrice, line.splitPayment};
        // Priced gross, the net unit price is only worked out: the gross one was typed.
        if (fGrossPrices) {
            // A gross unit price of 123 at 23 % comes to 100 net. Lines priced net skip this block
            // and keep unitGross and gross empty, which ListProdukty later reads as net pricing.
            stored.unitPrice = UnitNetOfGross(line.unitPrice, line.rate);
            stored.unitGross = line.unitPrice;
            stored.gross = line.gross;
        }
        lines.push_back(stored);
    }
    return lines;
}

// An index with no row gives empty texts rather than an error.
LineTexts DocumentLineList::Line(int32 index) const
{
    const auto* row = static_cast<const DocProductItem*>(fList->ItemAt(index));
    LineTexts line;
    if (row == nullptr)
        return line;
    line.name = row->ColumnText(kNameColumn);
    line.quantity = row->ColumnText(kQuantityColumn);
    line.net = row->ColumnText(kNetColumn);
    line.rate = row->ColumnText(kRateColumn);
    line.gross = row->ColumnText(kGrossColumn);
    line.pkwiu = row->ColumnText(kPkwiuColumn);
    line.unit = row->ColumnText(kUnitColumn);
    line.unitPrice = row->ColumnText(kUnitPriceColumn);
    line.splitPayment = row->SplitPayment();
    return line;
}

double DocumentLineList::Total() const
{
    double sum = 0;
    // Priced net, the gross is worked out anew from each line: 100.00 at 23 % and 50.00 at 8 %
    // give 123 + 54 = 177.
    for (const CLVListItem* row : fList->Items())
        sum += fGrossPrices ? ReadAmount(row->ColumnText(kGrossColumn))
                            : LineGross(row->ColumnText(kNetColumn), row->ColumnText(kRateColumn));
    return TotalDue(sum);
}
