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
#include "store/dbSQL.h"

namespace {

const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 40, CLV_HIDDEN, 20},
    {"Nazwa", 276, CLV_NOT_RESIZABLE, 20},
    {"Ilość", 34, CLV_NOT_RESIZABLE, 20},
    {"Cena netto", 84, CLV_NOT_RESIZABLE, 20},
    {"Vat", 30, CLV_NOT_RESIZABLE, 20},
    {"Cena brutto", 84, CLV_NOT_RESIZABLE, 20},
    {"PKWiU", 0, CLV_HIDDEN, 20},
    {"Jm", 26, CLV_NOT_RESIZABLE, 20},
    {"Cena Netto Jednostkowa", 0, CLV_HIDDEN, 20},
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
    parent->AddChild(container);
}

void DocumentLineList::SetSelectionMessage()
{
    if (fMode == kEditable)
        fList->SetSelectionMessage(new BMessage(kMsgLineSelected));
}

void DocumentLineList::ListProdukty(const char* id)
{
    // Saved order: the lines come back as they were listed.
    dbResult rows = fDb.fetch_row(
        "SELECT id, nazwa, ilosc, suma_netto, vat, pkwiu, jm, netto FROM documents_zamowienie "
        "WHERE id_document='" +
        IdText(ReadId(id)) + "' ORDER BY id");
    for (int32 row = 1; row <= rows.Rows(); row++) {
        const char* net = rows.Cell(row, 3);
        const char* rate = rows.Cell(row, 4);
        const std::string gross = FormatAmount(LineGross(net, rate));
        fList->AddItem(new DocProductItem(rows.Cell(row, 0), rows.Cell(row, 1), rows.Cell(row, 2),
                                          net, ShownRate(rate).c_str(), gross.c_str(),
                                          rows.Cell(row, 5), rows.Cell(row, 6),
                                          rows.Cell(row, 7)));
    }
}

void DocumentLineList::AddLine(const LineTexts& line)
{
    fList->AddItem(new DocProductItem("id", line.name.c_str(), line.quantity.c_str(),
                                      line.net.c_str(), line.rate.c_str(), line.gross.c_str(),
                                      line.pkwiu.c_str(), line.unit.c_str(),
                                      line.unitPrice.c_str()));
}

bool DocumentLineList::ChangeLine(int32 index, const LineTexts& line)
{
    auto* row = static_cast<DocProductItem*>(fList->ItemAt(index));
    if (row == nullptr)
        return false;
    row->SetLineTexts(line.name.c_str(), line.quantity.c_str(), line.net.c_str(),
                      line.rate.c_str(), line.gross.c_str(), line.pkwiu.c_str(),
                      line.unit.c_str(), line.unitPrice.c_str());
    fList->InvalidateItem(index);
    return true;
}

void DocumentLineList::RemoveLine(int32 index)
{
    // The list's notice that the selection went away is not the user's deselection: it
    // must not end changing another line.
    fList->SetSelectionMessage(nullptr);
    delete fList->RemoveItem(index);
    SetSelectionMessage();
}

bool DocumentLineList::SearchNazwa(const char* name) const
{
    for (const CLVListItem* row : fList->Items()) {
        if (strcmp(row->ColumnText(kNameColumn), name) == 0)
            return true;
    }
    return false;
}

std::vector<DocumentLine> DocumentLineList::ReadLines() const
{
    std::vector<DocumentLine> lines;
    lines.reserve(fList->CountItems());
    for (const CLVListItem* row : fList->Items()) {
        lines.push_back({row->ColumnText(kNameColumn), row->ColumnText(kNetColumn),
                         StoredRate(row->ColumnText(kRateColumn)),
                         row->ColumnText(kQuantityColumn), row->ColumnText(kPkwiuColumn),
                         row->ColumnText(kUnitColumn), row->ColumnText(kUnitPriceColumn)});
    }
    return lines;
}
