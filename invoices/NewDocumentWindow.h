#pragma once
#include <string>
#include <vector>

#include "platform/interface/BRect.h"
#include "platform/interface/BWindow.h"

class BBox;
class BButton;
class BMenu;
class BMenuField;
class BStringView;
class BTextControl;
class BView;
class CDocumentView;
class ColumnListView;
class DateTextControl;
struct DocumentHeader;
struct DocumentLine;
class dbSQL;

// Command codes the invoice editor handles (sent by its own controls or posted to itself).
enum : uint32 {
    kMsgAddLine = 'adpo',          // "Dodaj pozycję" / "Zmień dane"
    kMsgNumberChanged = 'chnf',    // number or series committed
    kMsgProductNameChanged = 'chpr',
    kMsgTermChanged = 'chte',      // issue date committed or a term chosen
    kMsgDeleteLine = 'depo',       // "Usuń pozycję"
    kMsgLineInvoked = 'dpid',
    kMsgLineSelected = 'dpsi',
    kMsgCancelDocument = 'quit',   // "Anuluj"
    kMsgSaveDocument = 'savd',     // "Zapisz dokument"
    kMsgBuyerChosen = 'sefi',
    kMsgProductChosen = 'sepr',
};

// The invoice editor ("Faktura"): header, buyer, line items and total of a new or a stored
// invoice. It has no connection of its own: every statement runs on the invoice tab's, and
// after a save it refills that tab's list under the list window's lock.
class NewDocumentWindow : public BWindow {
public:
    // mainFrame: the main window's frame (placement only); view: the invoice tab;
    // id: the stored invoice's id text, or null for a new invoice. Not shown yet.
    NewDocumentWindow(BRect mainFrame, CDocumentView* view, const char* id);
    ~NewDocumentWindow() override;

    // Centres the window on the main frame given at construction, then shows it.
    void Show() override;
    void MessageReceived(BMessage* message) override;

    // Header -------------------------------------------------------------------
    // Builds the controls from the header texts.
    void CreateGUI();
    // Loads the header texts of stored invoice `id`; no row leaves them as they are.
    void GetRow(const char* id);
    // The place of issue of the company data (empty when there is none).
    std::string GetMiastoFromDatabase();
    // Today's date text (the argument is not used).
    std::string GetDate(int unused);
    // Fills the client menu, the product-code menu and the term menu.
    void GetFirmy();
    void GetProdukty();
    void LoadDniFromDatabase();
    // Buyer and address of the first client named `firma`; no match changes nothing.
    void GetNabywca(const char* firma);
    // The product fields from the first product with code `kod` (quantity "1").
    void ShowProdukt(const char* kod);
    // The due date: issue date plus the days of the marked term; no term, no change.
    void ObliczTermin();
    // Limits typing: only `allowed` characters (all when empty), at most maxBytes bytes.
    void InitTextControl(BTextControl* control, const char* allowed, int maxBytes);

    // Line items -----------------------------------------------------------------
    // Appends the stored lines of invoice `id`.
    void ListProdukty(const char* id);
    // Adds a line from the product fields, or changes the line open for change, then gives
    // the focus to the start of the line entry. False when refused: an alert says why, the
    // field at fault is marked and focused, nothing else changes.
    bool AddPozycja();
    // Opens the selected line for change.
    void EditPozycja();
    // Removes the selected line.
    void DelPozycja();
    // True when a line's name is exactly `name`.
    bool SearchNazwa(const char* name) const;
    // Recomputes the total label.
    void SumaProdukty();

    // Numbering and saving -------------------------------------------------------------
    // The number after the last saved invoice, and its series.
    void GetNextNumber();
    // Writes the invoice (all or nothing) and refills the invoice list. False when refused
    // (empty number, series or buyer; an issue or sale date that does not exist; a new
    // invoice's number taken: the field is marked and an alert says why) or when the
    // database failed (said in an alert); the window then keeps everything typed.
    bool SaveDocument();

    // State, for the main window and tests.
    ColumnListView* LineList() const { return fLines; }
    int32 ChangePosition() const { return fChangePosition; }
    const std::string& DocumentId() const { return fId; }

private:
    struct HeaderTexts {
        std::string number, series, place, issued, sold, due, buyer, address;
        std::string paymentPosition = "1";
        std::string termPosition = "2";
    };

    void CreateHeaderFields();
    void CreateMenus();
    void CreateLineList();
    void CreateProductBox();
    void CreateButtons();
    BTextControl* AddTextField(BView* parent, int index, const std::string& text);
    BMenuField* AddMenuField(BView* parent, const char* name, BRect frame, const char* label,
                             float divider, BMenu* menu);
    void FillMenu(BMenu* menu, const char* query, int32 column, const char* suffix,
                  uint32 command);

    void NumberChanged();
    void UpdateAddButton();
    void LineSelected();
    void LineInvoked();
    // Back to adding: the add button relabelled and disabled, no line open for change.
    void ResetAddButton();
    // Leaves changing the open line: the product fields emptied, then ResetAddButton.
    void LeaveChanging();
    void SetProductFields(const char* name, const char* quantity, const char* unitPrice,
                          const char* rate, const char* pkwiu, const char* unit);
    // The header to save, or false when a field refuses the save (said and marked).
    bool ReadHeader(DocumentHeader* header);
    std::vector<DocumentLine> ReadLines() const;
    // Marks the field, says why and focuses `focus` (the field when null); false.
    bool Refuse(BTextControl* field, const std::string& why, BView* focus = nullptr);
    // The "kod" button, or "Nazwa:" when there is no product to pick.
    void FocusLineEntry();
    void ReloadDocumentList();
    dbSQL& Db() const;
    // The invoice id as a number (0 for a new invoice).
    int64 IdNumber() const;

    CDocumentView* fDocumentView;
    std::string fId; // empty for a new invoice
    BRect fMainFrame;
    int32 fChangePosition = -1;
    HeaderTexts fHeader;

    BView* fBackground = nullptr;
    BTextControl* fNumber = nullptr;
    BTextControl* fSeries = nullptr;
    BTextControl* fPlace = nullptr;
    DateTextControl* fIssued = nullptr;
    DateTextControl* fSold = nullptr;
    BTextControl* fDue = nullptr;
    BTextControl* fBuyer = nullptr;
    BTextControl* fAddress = nullptr;
    BMenu* fPaymentMenu = nullptr;
    BMenu* fTermMenu = nullptr;
    BMenu* fClientMenu = nullptr;
    BMenu* fProductMenu = nullptr;
    BMenuField* fClientField = nullptr;
    BMenuField* fProductField = nullptr;
    ColumnListView* fLines = nullptr;
    BTextControl* fName = nullptr;
    BTextControl* fQuantity = nullptr;
    BTextControl* fUnitPrice = nullptr;
    BTextControl* fRate = nullptr;
    BTextControl* fPkwiu = nullptr;
    BTextControl* fUnit = nullptr;
    BButton* fAddButton = nullptr;
    BButton* fDeleteButton = nullptr;
    BStringView* fTotal = nullptr;
    BButton* fCancelButton = nullptr;
    BButton* fSaveButton = nullptr;
};
