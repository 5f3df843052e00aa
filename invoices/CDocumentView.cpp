#include "invoices/CDocumentView.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <unordered_map>

#include "invoices/CWystawOffline.h"
#include "invoices/DocumentItem.h"
#include "platform/columnlist/CLVListFill.h"
#include "platform/columnlist/CLVListTab.h"
#include "platform/columnlist/CLVSearchBar.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BWindow.h"
#include "store/AmountRules.h"
#include "store/CorrectionRegister.h"
#include "store/DateRules.h"
#include "store/InvoicePayments.h"
#include "store/KsefRegister.h"
#include "store/KsefState.h"
#include "store/OfflineRegister.h"
#include "store/PaymentStatus.h"
#include "store/RecordId.h"
#include "store/SaleDetails.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

constexpr uint32 kFixedSortable = CLV_SORT_KEYABLE | CLV_NOT_RESIZABLE;

const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 40, CLV_HIDDEN, 20},
    {"Nr.faktury", 75, kFixedSortable | CLV_TELL_ITEMS_WIDTH, 20},
    {"Wystawiono", 68, kFixedSortable, 20},
    {"Wartość", 80, kFixedSortable, 20},
    // "Klient" gave the room of "KSeF": a KSeF number is 35 characters long. With
    // "Zapłata" the row is wider than the list: it scrolls sideways to the whole number,
    // while the state words ("wysłana", "błąd wysyłki") stay in sight.
    {"Klient", 165, kFixedSortable, 20},
    {"Termin", 69, kFixedSortable, 20},
    {"Zapłata", 118, kFixedSortable, 20},
    {"KSeF", 235, kFixedSortable, 20},
};

// The register's word for each invoice, in the environment invoices go to now.
const char* const kKsefQuery =
    "SELECT document_id, status, ksef_number, error_text FROM ksef_invoices "
    "WHERE environment=(SELECT environment FROM ksef_settings WHERE id=1)";
// Beside it, the invoices for private persons it does not know: they need not go to KSeF.
std::string OutsideKsefQuery(dbSQL& db)
{
    return " UNION ALL SELECT document_id, 'outside', NULL, NULL FROM (" +
           SaleDetails::OutsideKsefIds("(SELECT environment FROM ksef_settings WHERE id=1)",
                                       CorrectionRegister(db).HasTables()) +
           ") WHERE 1";
}
const char* const kOutsideKsef = "poza KSeF";

// The offline invoices of the environment invoices go to now that KSeF has not accepted there.
const char* const kOfflineQuery =
    "SELECT document_id, state, deadline FROM ksef_offline o "
    "WHERE environment=(SELECT environment FROM ksef_settings WHERE id=1) AND NOT EXISTS (SELECT 1 FROM "
    "ksef_invoices k WHERE k.document_id=o.document_id AND k.environment=o.environment AND k.status='accepted')";

// What the "KSeF" column shows of a register row.
struct KsefCell {
    std::string text;
    bool accepted = false;
};

KsefCell CellOf(const dbRow& row)
{
    KsefCell cell;
    if (row.Text(1) == "outside") {
        cell.text = kOutsideKsef;
        return cell;
    }
    const KsefState state = KsefState::Of(row.Text(1), row.Text(2), row.Text(3));
    cell.accepted = state.kind == KsefState::kAccepted;
    cell.text = state.ListText();
    return cell;
}

// The KSeF cell of every invoice the register knows (one query); none when the file has
// no register.
std::unordered_map<int64, KsefCell> ReadKsef(dbSQL& db, const std::string& where = std::string(),
                                             const std::vector<dbValue>& values = {})
{
    std::unordered_map<int64, KsefCell> cells;
    if (!KsefRegister(db).HasRegister())
        return cells;
    std::string query = kKsefQuery + where;
    std::vector<dbValue> bound = values;
    if (SaleDetails(db).Available()) {
        query += OutsideKsefQuery(db) + where;
        bound.insert(bound.end(), values.begin(), values.end());
    }
    db.fetch_each(query, bound,
                  [&cells](const dbRow& row) { cells[std::strtoll(row.Text(0).c_str(), nullptr, 10)] = CellOf(row); });
    if (!OfflineRegister(db).HasTables())
        return cells;
    // An offline invoice not accepted yet shows its send-by date (or that it waits for its
    // technical correction) in place of the register's word.
    db.fetch_each(kOfflineQuery + where, values, [&cells](const dbRow& row) {
        KsefCell& cell = cells[std::strtoll(row.Text(0).c_str(), nullptr, 10)];
        cell.accepted = false;
        cell.text = row.Text(1) == "correcting" ? "offline — do korekty technicznej" : "offline — wyślij do " + row.Text(2);
    });
    return cells;
}

const char* const kListQuery =
    "SELECT id, numer, data_wystawienia, suma_brutto, nabywca_nazwa, termin, forma_platnosci "
    "FROM documents ORDER BY id";
const char* const kRowQuery =
    "SELECT id, numer, data_wystawienia, suma_brutto, nabywca_nazwa, termin, forma_platnosci "
    "FROM documents WHERE id=?";
constexpr int32 kIdColumn = 1;

// The "Zapłata" cell. Cash is the form of payment 0. A row without an issue date shows it
// empty, as its due date, until the user marks it.
std::string PaymentText(const PaymentMark& mark, const char* form, const char* issued, const std::string& due,
                        const std::string& today)
{
    if ((issued == nullptr || *issued == '\0') && mark.state == PaymentMark::kDefault)
        return std::string();
    const bool cash = form != nullptr && std::strcmp(form, "0") == 0;
    return PaymentStatus::Of(mark, cash, issued ? issued : "", due, today).Text();
}

// What one load of the register works out once instead of once per invoice: the days of
// each payment term (its query runs the first time the term is met) and the due date of
// each issue date and term.
class LoadMemo {
public:
    explicit LoadMemo(CDocumentView* view) : fView(view) {}

    std::string DueDate(const char* issued, int64 term)
    {
        auto days = fDays.find(term);
        if (days == fDays.end())
            days = fDays.emplace(term, ReadWholeNumber(fView->GetIleDni(term))).first;
        std::string key = std::string(issued) + '\n' + std::to_string(days->second);
        auto due = fDue.find(key);
        if (due != fDue.end())
            return due->second;
        std::string date = fView->GetDateSet(issued, days->second);
        if (fDue.size() < kRemembered)
            fDue.emplace(std::move(key), date);
        // Every issue date passes here once at least: its month has invoices.
        fMonths.insert(std::string(issued).substr(0, 7));
        return date;
    }

    // The months ("YYYY-MM") of the issue dates met.
    std::vector<std::string> Months() const { return {fMonths.begin(), fMonths.end()}; }

private:
    static constexpr size_t kRemembered = 4096;

    CDocumentView* fView;
    std::unordered_map<int64, int32> fDays;
    std::unordered_map<std::string, std::string> fDue;
    std::set<std::string> fMonths;
};

// The row of one invoice of the list query (kListQuery's columns); its texts go to arena.
// What the "Zapłata" cells are worked out from: the marks read, and today.
struct PaymentDay {
    std::unordered_map<int64, PaymentMark> marks;
    std::string today = ::GetDate();
};

DocumentItem* MakeItem(const dbRow& row, LoadMemo& memo, const std::unordered_map<int64, KsefCell>& ksef,
                       const PaymentDay& payments, CLVTextArena* arena)
{
    const char* issued = row.Cell(2);
    const char* total = row.Cell(3);
    // A row without a date or a total shows those cells (and the due date) empty.
    std::string due;
    if (issued && *issued)
        due = memo.DueDate(issued, ReadWholeNumber(row.Cell(5)));
    std::string value = total ? std::string(total) + "zł" : std::string();
    auto* item = new DocumentItem(0, row.Cell(0), row.Cell(1), issued, value.c_str(), row.Cell(4),
                                  due.c_str(), arena);
    const char* id = row.Cell(0);
    const int64 key = id != nullptr ? std::strtoll(id, nullptr, 10) : 0;
    auto mark = payments.marks.find(key);
    item->SetPayment(PaymentText(mark != payments.marks.end() ? mark->second : PaymentMark(), row.Cell(6), issued,
                                 due, payments.today)
                         .c_str());
    if (!ksef.empty() && id != nullptr) {
        auto known = ksef.find(key);
        if (known != ksef.end())
            item->SetKsef(known->second.text.c_str(), known->second.accepted);
    }
    return item;
}

} // namespace

CDocumentView::CDocumentView(BRect frame)
    : BView(frame, "Dokumenty", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS),
      fDbSQL(std::make_unique<dbSQL>()),
      fFrame(frame)
{
    CreateGUI();
    LoadDocuments();
}

CDocumentView::~CDocumentView()
{
    fDbSQL->close();
}

void CDocumentView::CreateGUI()
{
    const float w = Bounds().right;
    CLVListTab::Layout layout{
        {{BRect(w - 120, 0, w - 30, 25), "badd", "Nowy dokument", kMsgAddDocument, true},
         {BRect(510, 0, 610, 25), "bedit", "Edytuj dokument", kMsgEditDocument, false},
         {BRect(380, 0, 480, 25), "bdel", "Usuń dokument", kMsgDeleteDocument, false},
         {BRect(20, 0, 160, 25), "bprn", "Drukuj dokument", kMsgPrintDocument, false},
         // In the free space between printing and deleting.
         {BRect(166, 0, 266, 25), "bksef", "Wyślij do KSeF", kMsgSendDocument, false},
         {BRect(272, 0, 374, 25), "bkor", "Koryguj dokument", kMsgCorrectDocument, false}},
        B_FOLLOW_RIGHT | B_FOLLOW_TOP,
        kColumns,
        static_cast<int32>(std::size(kColumns)),
        kMsgDocumentSelected,
        kMsgEditDocument,
        DocumentItem::MyCompare,
        DocumentItem::SortNumber,
        false,
        ColumnListView::CompareEmptyFirst,
        {2, 5, DocumentItem::kKsefColumn}, // number, buyer, KSeF number
        3,                                 // the months of the date of issue
        true,                              // several invoices are marked paid at once
    };
    BButton* buttons[6];
    BView* container = nullptr;
    fList = CLVListTab::Build(this, layout, buttons, &container, &fSearch);
    fNewButton = buttons[0];
    fEditButton = buttons[1];
    fDeleteButton = buttons[2];
    fPrintButton = buttons[3];
    fSendButton = buttons[4];
    fCorrectButton = buttons[5];
    CreateListMenu();
    AddChild(container);
}

void CDocumentView::CreateListMenu()
{
    BPopUpMenu* menu = new BPopUpMenu("dokument", false, false);
    fCopyItem = new BMenuItem("Kopiuj dokument", new BMessage(kMsgCopyDocument));
    fPaidItem = new BMenuItem("Oznacz jako zapłaconą...", new BMessage(kMsgMarkPaid));
    fUnpaidItem = new BMenuItem("Oznacz jako niezapłaconą", new BMessage(kMsgMarkUnpaid));
    for (BMenuItem* item : {fCopyItem, fPaidItem, fUnpaidItem}) {
        item->SetEnabled(false); // until a row is selected
        menu->AddItem(item);
        if (item == fCopyItem)
            menu->AddSeparatorItem();
    }
    fList->SetContextMenu(menu);
}

void CDocumentView::Reload()
{
    const bool locked = LockLooper();
    fList->MakeEmpty();
    LoadDocuments();
    if (locked)
        UnlockLooper();
}

void CDocumentView::LoadDocuments()
{
    const std::unordered_map<int64, KsefCell> ksef = ReadKsef(*fDbSQL);
    PaymentDay payments;
    payments.marks = InvoicePayments(*fDbSQL).ReadAll();
    CLVListFill fill(fList);
    LoadMemo memo(this);
    fDbSQL->fetch_each(kListQuery, [&fill, &memo, &ksef, &payments](const dbRow& row) {
        fill.Add(MakeItem(row, memo, ksef, payments, fill.Arena()));
    });
    fSearch->SetMonths(memo.Months());
}

void CDocumentView::ShowSaved(int64 id, bool isNew)
{
    const std::unordered_map<int64, KsefCell> ksef = ReadKsef(*fDbSQL, " AND document_id=?", {id});
    LoadMemo memo(this);
    PaymentDay payments;
    payments.marks[id] = InvoicePayments(*fDbSQL).Read(id);
    DocumentItem* item = nullptr;
    fDbSQL->fetch_each(kRowQuery, {dbValue(id)}, [&item, &memo, &ksef, &payments](const dbRow& row) {
        item = MakeItem(row, memo, ksef, payments, nullptr);
    });
    if (item == nullptr)
        return;
    fSearch->AddMonth(std::string(item->ColumnText(3)).substr(0, 7));
    fList->PutItem(item, kIdColumn, isNew);
    // An invoice open for its technical correction is frozen anew once saved.
    OfflineRecord offline;
    std::string error;
    if (!isNew && OfflineRegister(*fDbSQL).HasTables() && OfflineRegister(*fDbSQL).Find(id, &offline, &error) &&
        offline.state == "correcting" && Window() != nullptr) {
        BMessage saved(kMsgTechnicalCorrection);
        saved.AddInt64("id", id);
        saved.AddBool("saved", true);
        Window()->PostMessage(&saved);
    }
}

void CDocumentView::RemoveRow(const char* id)
{
    delete fList->RemoveItem(fList->FindItem(kIdColumn, id));
}

void CDocumentView::UpdatePayments(const std::vector<int64>& ids)
{
    std::unordered_map<std::string, int64> wanted;
    for (int64 id : ids)
        wanted[IdText(id)] = id;
    InvoicePayments payments(*fDbSQL);
    const std::string today = ::GetDate();
    for (int32 index = 0; index < fList->CountItems() && !wanted.empty(); index++) {
        auto* item = static_cast<DocumentItem*>(fList->ItemAt(index));
        auto found = wanted.find(item->ColumnText(1));
        if (found == wanted.end())
            continue;
        dbResult form = fDbSQL->fetch_row("SELECT forma_platnosci FROM documents WHERE id=?", {found->second});
        item->SetPayment(PaymentText(payments.Read(found->second), form.Cell(1, 0), item->ColumnText(3),
                                     item->ColumnText(6), today)
                             .c_str());
        fList->InvalidateItem(index);
        wanted.erase(found);
    }
}

void CDocumentView::UpdateKsef(int64 id)
{
    const std::unordered_map<int64, KsefCell> ksef = ReadKsef(*fDbSQL, " AND document_id=?", {id});
    const std::string key = IdText(id);
    for (int32 index = 0; index < fList->CountItems(); index++) {
        auto* item = static_cast<DocumentItem*>(fList->ItemAt(index));
        if (key != item->ColumnText(1))
            continue;
        auto known = ksef.find(id);
        item->SetKsef(known != ksef.end() ? known->second.text.c_str() : "",
                      known != ksef.end() && known->second.accepted);
        fList->InvalidateItem(index);
        return;
    }
}

void CDocumentView::UpdateKsefAll()
{
    const std::unordered_map<int64, KsefCell> ksef = ReadKsef(*fDbSQL);
    for (int32 index = 0; index < fList->CountItems(); index++) {
        auto* item = static_cast<DocumentItem*>(fList->ItemAt(index));
        auto known = ksef.find(ReadId(item->ColumnText(1)));
        const char* text = known != ksef.end() ? known->second.text.c_str() : "";
        if (std::strcmp(text, item->ColumnText(DocumentItem::kKsefColumn)) == 0)
            continue;
        item->SetKsef(text, known != ksef.end() && known->second.accepted);
        fList->InvalidateItem(index);
    }
}

void CDocumentView::AskForCorrection(int64 id)
{
    BMessage correct(kMsgCorrectDocument);
    correct.AddInt64("id", id);
    if (BWindow* main = Window())
        main->PostMessage(&correct);
}

bool CDocumentView::KsefAccepted(int32 index) const
{
    const CLVListItem* item = fList->ItemAt(index);
    return item != nullptr && static_cast<const DocumentItem*>(item)->KsefAccepted();
}

bool CDocumentView::DelDocument(const char* id)
{
    // The id comes from the list's hidden column, so it is always a stored row id.
    const std::vector<dbValue> key{dbValue(ReadId(id))};
    bool deleted = false;
    {
        // Both deletes or neither: an invoice never loses only its lines.
        dbTransaction transaction(*fDbSQL);
        deleted = transaction.IsActive() &&
                  fDbSQL->fetch_row("DELETE FROM documents WHERE id=?", key).IsValid() &&
                  fDbSQL->fetch_row("DELETE FROM documents_zamowienie WHERE id_document=?", key)
                      .IsValid() &&
                  transaction.Commit();
        if (!deleted) {
            std::string reason = fDbSQL->UserError();
            transaction.Rollback();
            (new BAlert("Kolvex", reason.empty() ? "Nie udało się usunąć dokumentu." : reason.c_str(),
                        "OK", nullptr, nullptr, 0, B_STOP_ALERT))
                ->Go();
        }
    }
    for (BButton* button : {fDeleteButton, fPrintButton, fEditButton, fSendButton, fCorrectButton})
        button->SetEnabled(false);
    return deleted;
}

std::string CDocumentView::GetDateSet(const char* date, int32 days) const
{
    return ::GetDateSet(date, days);
}

std::string CDocumentView::GetIleDni(int64 id)
{
    return ::GetIleDni(*fDbSQL, id);
}
