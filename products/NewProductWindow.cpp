/*
 * Edits one product: reads its row into fTexts, builds the controls from those texts, and on save
 * copies the controls back, checks them and writes the row with its split payment mark. Menu
 * choices and committed prices arrive as messages that copy labels and recompute the net or gross
 * price. The gross price is not stored; it is worked out from the net price and the rate when the
 * editor opens. Saving runs in one transaction on the product tab's connection, then updates the
 * tab's list. fGuard holds the state last taken, against which closing is judged.
 */
#include "products/NewProductWindow.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "ksef/VatRate.h"
#include "store/UnitRules.h"
#include "products/CProductView.h"
#include "store/AmountRules.h"
#include "store/RecordId.h"
#include "store/RecordWrite.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

const BRect kWindowFrame(0, 0, 460, 260);
const rgb_color kBackground = {216, 216, 216, 255};

// One text field of the editor.
struct FieldPlan {
    BRect frame; // in its box
    const char* label;
    const char* name;
    const char* allowed; // "" allows everything
    int maxBytes;
    uint32 message; // sent on commit; 0 for none
    const char* labelWidth; // its width in the plain font is the divider
    bool decimal = false; // an amount, a quantity or a rate: "," is its point, one at most
};

using F = NewProductWindow;
// Indexed by NewProductWindow::Field.
const FieldPlan kFields[F::kFieldCount] = {
    {BRect(10, 15, 130, 35), "kod: ", "kod", "", 15, 0, "kod: "},
    {BRect(140, 15, 430, 35), "Nazwa towaru: ", "nazwa", "", 100, 0, "Nazwa towaru: "},
    {BRect(10, 50, 130, 70), "typ: ", "typ", "", 15, 0, "typ: "},
    {BRect(160, 50, 330, 70), "PKWiU: ", "typ", "0123456789.-/", 20, 0, "PKWiU: "},
    {BRect(340, 50, 408, 70), "jm: ", "jm", "", 4, 0, "jm: "},
    {BRect(10, 10, 170, 30), "Cena netto: ", "netto", "0123456789.", 10,
     kMsgProductNetCommitted, "Cena netto:  ", true},
    // A percentage or a rate FA(3) names ("np II", "0 WDT").
    {BRect(180, 10, 260, 30), "VAT: ", "vat", VatRate::TypedCharacters(), 5, kMsgProductNetCommitted,
     "Vat:   "},
    {BRect(295, 10, 430, 30), "brutto: ", "brutto", "0123456789.", 10,
     kMsgProductGrossCommitted, "brutto: ", true},
    {BRect(10, 40, 170, 60), "Marża %: ", "marza", "0123456789.%", 6, 0, "Cena netto:  ", true},
    {BRect(200, 40, 430, 60), "Stan magazynu: ", "magazyn", "0123456789.", 10, 0,
     "Stan magazynu:   ", true},
};

const char* const kSelectUnits = "SELECT jednostka FROM JednostkiMiary ORDER BY id";
const char* const kSelectRates = "SELECT  stawka FROM StawkiVat ORDER BY id";
// GetRow reads the cells by position, so its columns array has to follow this order; the row id is
// appended as text.
const char* const kSelectRow =
    "SELECT kod, nazwa, netto, vat, typ, pkwiu, jm, marza, magazyn FROM products WHERE id=";
// The nine placeholders stand in the same order as in kUpdateRow, because StoreRow builds one list
// of values for both.
const char* const kInsertRow =
    "INSERT INTO products (id, kod, nazwa, netto, vat, typ, jm, marza, magazyn, pkwiu) "
    "VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kUpdateRow =
    "UPDATE products SET kod=?, nazwa=?, netto=?, vat=?, typ=?, jm=?, marza=?, magazyn=?, "
    "pkwiu=? WHERE id=";

// A stored rate as the editor shows it: a rate of at least 1, or exactly "0", gets
// "%" after it; anything else ("zw") stays as it is.
std::string RateLabel(const std::string& rate)
{
    // So "23" shows as "23%" and "0" as "0%"; zero fails the first test and is matched as text.
    if (ReadWholeNumber(rate) >= 1 || rate == "0")
        return rate + "%";
    return rate;
}

std::string WithoutPercent(std::string text)
{
    // Undoes the "%" that RateLabel and GetRow add for show, so "23%" is stored as "23"; a text
    // without one passes unchanged.
    text.erase(std::remove(text.begin(), text.end(), '%'), text.end());
    return text;
}

std::string OrDefault(const std::string& text, const char* fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

} // namespace

NewProductWindow::NewProductWindow(BRect mainFrame, CProductView* productView, const char* id)
    : BWindow(kWindowFrame, "Dane produktu / usługi", B_FLOATING_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fProductView(productView),
      fId(id ? id : ""),
      fHasId(id != nullptr),
      fMainFrame(mainFrame)
{
    // Texts of a new product. GetRow overwrites all but the gross price when it finds the stored
    // row.
    fTexts[kNetto] = "0.00";
    fTexts[kBrutto] = "0,00";
    fTexts[kMarza] = "0%";
    fTexts[kMagazyn] = "0";
    fTopView = new BView(Bounds(), "newproductdraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    if (fHasId)
        GetRow(fId.c_str());
    // Comes after GetRow, since the controls copy fTexts and fSplitPaymentMark once, as they are
    // built.
    CreateGUI();
    // Fills in the gross price for the net price and rate now in the fields, as the table does not
    // hold it.
    PostMessage(kMsgProductNetCommitted);
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgCancelProduct));
    // After the gross price is shown: what the editor opened with.
    PostMessage(ChangeGuard::kMsgTake);
}

bool NewProductWindow::QuitRequested()
{
    // Save, cancel and the close box all pass through here, as the first two only post
    // B_QUIT_REQUESTED.
    return fGuard.AllowsClose(this, fTopView);
}

NewProductWindow::~NewProductWindow() = default;

void NewProductWindow::CreateGUI()
{
    fTopView->SetViewColor(kBackground);
    CreateFirstBox();
    CreateSecondBox();
    fTopView->AddChild(
        new BButton(BRect(270, 230, 370, 250), "save", "Zapisz", new BMessage(kMsgSaveProduct)));
    fTopView->AddChild(new BButton(BRect(120, 230, 220, 250), "cancel", "Anuluj",
                                   new BMessage(kMsgCancelProduct)));
    AddChild(fTopView);
}

void NewProductWindow::CreateFirstBox()
{
    BBox* box = new BBox(BRect(10, 10, 450, 100), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    fTopView->AddChild(box);
    AddTextField(box, kKod);
    AddTextField(box, kNazwa);
    AddTextField(box, kTyp);
    // Radio mode keeps the chosen item marked, which is what CopyMarkedLabel looks for. The last
    // argument keeps the marked label off the button; the choice shows in the text field beside
    // it.
    BMenu* types = new BPopUpMenu("", true, false);
    types->AddItem(new BMenuItem("towar", new BMessage(kMsgProductTypeChosen)));
    types->AddItem(new BMenuItem("usługa", new BMessage(kMsgProductTypeChosen)));
    fTypeMenu = AddMenuField(box, "ftyp", BRect(133, 49, 143, 69), types);
    AddTextField(box, kPkwiu);
    AddTextField(box, kJm);
    fUnitMenu = AddMenuField(box, "fjm", BRect(411, 49, 421, 69), new BPopUpMenu("", true, false));
    LoadJednostkiFromDatabase();
}

void NewProductWindow::CreateSecondBox()
{
    BBox* box = new BBox(BRect(10, 110, 450, 220), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    fTopView->AddChild(box);
    AddTextField(box, kNetto);
    AddTextField(box, kVat);
    // Its frame reaches under "brutto: "; the pop-up button takes only its natural width.
    fVatMenu = AddMenuField(box, "fvat", BRect(263, 9, 373, 19), new BPopUpMenu("", true, false));
    // Only after fVatMenu is set, because the rates are added to its menu.
    LoadVatFromDatabase();
    AddTextField(box, kBrutto);
    AddTextField(box, kMarza);
    AddTextField(box, kMagazyn);
    // Goods and services of annex 15: the split payment mark of their invoice lines.
    fSplitPayment = new BCheckBox(BRect(10, 70, 250, 90), "mpp", "Załącznik nr 15 (MPP)", nullptr);
    fSplitPayment->SetValue(fSplitPaymentMark ? B_CONTROL_ON : B_CONTROL_OFF);
    box->AddChild(fSplitPayment);
}

void NewProductWindow::AddTextField(BView* box, Field field)
{
    const FieldPlan& entry = kFields[field];
    BMessage* message = entry.message ? new BMessage(entry.message) : nullptr;
    BTextControl* control =
        new BTextControl(entry.frame, entry.name, entry.label, fTexts[field].c_str(), message);
    // The divider comes from labelWidth rather than from the label, which lets "Marża %: " borrow
    // the width of "Cena netto:  " and line its input up with the net price above.
    control->SetDivider(be_plain_font->StringWidth(entry.labelWidth));
    // The unit takes the dictionary's longest.
    InitTextControl(control, entry.allowed, field == kJm ? UnitFieldBytes(*fProductView->fDbSQL) : entry.maxBytes);
    control->TextView()->SetDecimalField(entry.decimal);
    box->AddChild(control);
    fFields[field] = control;
}

BMenuField* NewProductWindow::AddMenuField(BView* box, const char* name, BRect frame, BMenu* menu)
{
    BMenuField* field = new BMenuField(frame, name, "", menu);
    field->SetDivider(0);
    box->AddChild(field);
    return field;
}

void NewProductWindow::GetRow(const char* id)
{
    dbResult row = fProductView->fDbSQL->fetch_row(kSelectRow + IdText(ReadId(id)));
    // No such row: the new-product texts stay as they are.
    if (row.Rows() < 1)
        return;
    // Columns in the order of the query.
    const Field columns[] = {kKod, kNazwa, kNetto, kVat, kTyp, kPkwiu, kJm, kMarza, kMagazyn};
    // Row 1 is the first row of data; column 2, for example, is netto and lands in fTexts[kNetto].
    for (int column = 0; column < int(std::size(columns)); column++)
        fTexts[columns[column]] = row.Text(1, column);
    fTexts[kVat] = RateLabel(fTexts[kVat]);
    fTexts[kMarza] += "%";
    SaleDetails(*fProductView->fDbSQL).ReadProductSplitPayment(ReadId(id), &fSplitPaymentMark);
}

void NewProductWindow::Show()
{
    MoveTo(int32(fMainFrame.right / 2) - int32(Frame().Width()) / 2,
           int32(fMainFrame.bottom / 2) - int32(Frame().Height()) / 2);
    BWindow::Show();
}

void NewProductWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgProductNetCommitted:
        RecomputeGross();
        break;
    case kMsgProductGrossCommitted:
        RecomputeNet();
        break;
    case kMsgProductVatChosen:
        // The label goes into the rate field first, because RecomputeGross reads the rate from
        // there.
        CopyMarkedLabel(fVatMenu, kVat);
        RecomputeGross();
        break;
    case kMsgProductUnitChosen:
        CopyMarkedLabel(fUnitMenu, kJm);
        break;
    case kMsgProductTypeChosen:
        CopyMarkedLabel(fTypeMenu, kTyp);
        break;
    case kMsgSaveProduct:
        if (SaveProduct()) {
            // Taking the saved state as the new reference keeps QuitRequested from asking about
            // changes that are already stored. After a failed save the window stays open with the
            // old reference.
            fGuard.Take(fTopView);
            PostMessage(B_QUIT_REQUESTED);
        }
        break;
    case ChangeGuard::kMsgTake:
        fGuard.Take(fTopView);
        break;
    case kMsgCancelProduct:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
    }
}

double NewProductWindow::ObliczBrutto(const char* net, const char* vat)
{
    return ::ObliczBruttoProdukt(net, vat);
}

double NewProductWindow::ObliczNetto(const char* gross, const char* vat)
{
    // The leading :: picks the global function; without it the method would call itself.
    return ::ObliczNetto(gross, vat);
}

void NewProductWindow::RecomputeGross()
{
    double gross = ObliczBrutto(Text(kNetto), Text(kVat));
    fFields[kBrutto]->SetText(FormatAmount(gross, 1).c_str());
}

void NewProductWindow::RecomputeNet()
{
    // The reverse of RecomputeGross: the typed gross price keeps its value and the net price is
    // derived at the rate in the field.
    double net = ObliczNetto(Text(kBrutto), Text(kVat));
    fFields[kNetto]->SetText(FormatAmount(net, 1).c_str());
}

bool NewProductWindow::CopyMarkedLabel(BMenuField* menuField, Field field)
{
    // With no item marked, the field keeps its text.
    BMenuItem* marked = menuField->Menu()->FindMarked();
    if (marked == nullptr)
        return false;
    fFields[field]->SetText(marked->Label());
    return true;
}

const char* NewProductWindow::Text(Field field) const
{
    return fFields[field]->Text();
}

void NewProductWindow::LoadVatFromDatabase()
{
    FillMenu(fVatMenu->Menu(), kSelectRates, kMsgProductVatChosen, true);
}

void NewProductWindow::LoadJednostkiFromDatabase()
{
    FillMenu(fUnitMenu->Menu(), kSelectUnits, kMsgProductUnitChosen, false);
}

void NewProductWindow::FillMenu(BMenu* menu, const char* query, uint32 command, bool rateLabels)
{
    dbResult rows = fProductView->fDbSQL->fetch_row(query);
    // Data rows count from 1, so Rows() itself is the last one; an empty dictionary leaves the
    // menu empty.
    for (int32 row = 1; row <= rows.Rows(); row++) {
        std::string label = rows.Text(row, 0);
        if (rateLabels)
            label = RateLabel(label);
        menu->AddItem(new BMenuItem(label.c_str(), new BMessage(command)));
    }
}

void NewProductWindow::InitTextControl(BTextControl* control, const char* allowed, int maxBytes)
{
    ::InitTextControl(control, allowed, maxBytes);
}

bool NewProductWindow::SaveProduct()
{
    for (int field = 0; field < kFieldCount; field++)
        fTexts[field] = Text(Field(field));
    // Both marks are cleared before either field is tested, so a field corrected since the last
    // attempt does not keep its mark when the other one is refused.
    const Field required[] = {kKod, kNazwa};
    for (Field field : required)
        MarkField(fFields[field], false);
    for (Field field : required) {
        if (fTexts[field].empty()) {
            RefuseField(fFields[field], EmptyFieldText(FieldName(fFields[field])));
            return false;
        }
    }
    MarkField(fFields[kVat], false);
    // An empty rate is stored as "0", as it always was.
    if (!fTexts[kVat].empty() && !VatRate::StoredForm(fTexts[kVat], &fTexts[kVat])) {
        // Quotes the text in the control, not fTexts, which was handed to StoredForm as its
        // output.
        RefuseField(fFields[kVat], VatRate::UnknownText(fFields[kVat]->Text()));
        return false;
    }
    std::string error;
    if (!StoreRow(&error)) {
        // Nothing was stored: say why and keep everything the user typed.
        (new BAlert("Kolvex", error.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
        return false;
    }
    ReloadList();
    return true;
}

bool NewProductWindow::StoreRow(std::string* error)
{
    // The order has to match the placeholders of kInsertRow and kUpdateRow. An empty net price
    // becomes "0.00" and an empty rate, margin or stock "0"; type, unit and PKWiU go in as they
    // are.
    const std::vector<dbValue> values = {
        fTexts[kKod],
        fTexts[kNazwa],
        OrDefault(fTexts[kNetto], "0.00"),
        OrDefault(WithoutPercent(fTexts[kVat]), "0"),
        fTexts[kTyp],
        fTexts[kJm],
        OrDefault(WithoutPercent(fTexts[kMarza]), "0"),
        OrDefault(fTexts[kMagazyn], "0"),
        fTexts[kPkwiu],
    };
    dbSQL& db = *fProductView->fDbSQL;
    // Opened before either write on the same connection, so the row and its mark are stored
    // together or not at all.
    dbTransaction transaction(db);
    SaleDetails details(db);
    const bool splitPayment = fSplitPayment->Value() == B_CONTROL_ON;
    // The order matters: WriteRow sets fSavedId, which the mark's write needs, and Commit is
    // reached only when both succeeded. A step that fails leads on to the error text, where a
    // message from details goes before the connection's.
    if (transaction.IsActive() && WriteRow(values) && details.WriteProductSplitPayment(fSavedId, splitPayment) &&
        transaction.Commit())
        return true;
    *error = details.Error().empty() ? db.UserError() : details.Error();
    return false; // the transaction rolls back as it ends
}

bool NewProductWindow::WriteRow(const std::vector<dbValue>& values)
{
    // Id 0 stands for a product not stored yet. fSavedId receives the id of the row written, which
    // can differ from fId when the product was deleted while the editor was open.
    return UpdateOrInsert(*fProductView->fDbSQL, kUpdateRow, kInsertRow, values,
                          fHasId ? ReadId(fId) : 0, &fSavedId);
}

void NewProductWindow::ReloadList()
{
    BWindow* owner = fProductView->Window();
    // The list lives in another window, so that window's lock is held while the row changes.
    // Without an owner there is nothing to lock, and Unlock runs only after a successful Lock.
    bool locked = owner && owner->Lock();
    // If product 7 had to be inserted again as 12, this passes 12 and 7 and the old row leaves the
    // list; after a plain update both are 7 and only that row is refreshed.
    fProductView->ShowSaved(fSavedId, fHasId ? ReadId(fId) : 0);
    if (locked)
        owner->Unlock();
}
