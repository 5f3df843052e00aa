#include "invoices/DocumentBuyerFields.h"

#include "invoices/DocumentCommands.h"
#include "invoices/DocumentWriter.h"
#include "invoices/EditorControls.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/FieldRefusal.h"
#include "store/dbSQL.h"

namespace {

const char* const kNoBuyerText =
    "Pole „Nabywca” nie może być puste: wybierz kontrahenta przyciskiem obok.";

const FieldSpec kBuyerField = {"nabywca", BRect(10, 50, 340, 70), "Nabywca: ", "Nabywca: ", 0,
                               "", 0};
const FieldSpec kAddressField = {"adres", BRect(10, 80, 285, 100), "adres: ", "Nabywca: ", 0,
                                 "", 0};

} // namespace

DocumentBuyerFields::DocumentBuyerFields(BView* parent, dbSQL& db, const std::string& buyer,
                                         const std::string& address)
    : fDb(db)
{
    fBuyer = AddSpecField(parent, kBuyerField, buyer);
    fBuyer->SetEnabled(false);

    fClientMenu = new BMenu("", B_ITEMS_IN_COLUMN);
    fClientMenu->SetRadioMode(true);
    GetFirmy();
    fClientField = AddMenuField(parent, "fnabywca", BRect(343, 49, 353, 69), "", 0, fClientMenu);

    fAddress = AddSpecField(parent, kAddressField, address);
    fAddress->SetEnabled(false);
}

void DocumentBuyerFields::GetFirmy()
{
    FillMenu(fDb, fClientMenu, "SELECT id, firma FROM clients ORDER BY firma", 1, "",
             kMsgBuyerChosen);
}

void DocumentBuyerFields::GetNabywca(const char* firma)
{
    dbResult row = fDb.fetch_row(
        "SELECT firma, ulica_nr FROM clients WHERE firma=? ORDER BY id LIMIT 1", {firma});
    if (row.Rows() < 1)
        return;
    fBuyer->SetText(row.Text(1, 0).c_str());
    fAddress->SetText(row.Text(1, 1).c_str());
}

void DocumentBuyerFields::ClientChosen()
{
    if (BMenuItem* client = fClientMenu->FindMarked())
        GetNabywca(client->Label());
}

void DocumentBuyerFields::PrepareRead()
{
    MarkField(fBuyer, false);
}

bool DocumentBuyerFields::CheckBuyer()
{
    if (IsEmpty(fBuyer))
        return Refuse(fBuyer, kNoBuyerText, fClientField);
    return true;
}

void DocumentBuyerFields::Read(DocumentHeader* header) const
{
    header->buyer = fBuyer->Text();
}
