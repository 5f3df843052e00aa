#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/interface/BRect.h"
#include "platform/interface/ChangeGuard.h"
#include "platform/interface/BWindow.h"
#include "store/dbValue.h"

class BButton;
class BCheckBox;
class BMenu;
class BMenuField;
class BTextControl;
class BView;
class CProductView;

// Command codes the product editor handles itself.
enum : uint32 {
    kMsgProductNetCommitted = 'pvac',   // net price or rate committed: recompute gross
    kMsgProductGrossCommitted = 'prbc', // gross price committed: recompute net
    kMsgProductVatChosen = 'prcs',
    kMsgProductUnitChosen = 'prcj',
    kMsgProductTypeChosen = 'prct',
    kMsgSaveProduct = 'savp',
    kMsgCancelProduct = 'quit',
};

// "Dane produktu / usługi": enters a new product or changes a stored one, keeping
// the net and gross price in step through the VAT rate. Runs every statement on
// the product tab's connection and reloads that tab's list after a save.
class NewProductWindow : public BWindow {
public:
    // The text fields, in the order they are built.
    enum Field {
        kKod,
        kNazwa,
        kTyp,
        kPkwiu,
        kJm,
        kNetto,
        kVat,
        kBrutto,
        kMarza,
        kMagazyn,
        kFieldCount
    };

    // mainFrame: the main window's frame, for placement; id: the product's row id,
    // or null for a new product. The window is not shown; it posts itself the
    // first gross recalculation.
    NewProductWindow(BRect mainFrame, CProductView* productView, const char* id);
    ~NewProductWindow() override;

    // Loads the stored texts of the product with this row id (new-product texts
    // when none): the rate gets "%" after a number, the margin always.
    void GetRow(const char* id);
    // Centres the window on the main frame's centre and shows it.
    void Show() override;
    void MessageReceived(BMessage* message) override;
    // "Anuluj", Escape and the close box ask "Porzucić zmiany?" when something was
    // changed since the editor opened; the end of the program does not ask.
    bool QuitRequested() override;
    // True when something was changed since the editor opened.
    bool HasChanges() const { return fGuard.Changed(fTopView); }

    // Gross price from a net price text and a VAT text (the editor's rule).
    double ObliczBrutto(const char* net, const char* vat);
    // Net price from a gross price text and a VAT text.
    double ObliczNetto(const char* gross, const char* vat);

    // True when the product was stored with its split payment mark (and the list reloaded).
    // False when refused: code or name empty, or a rate that is neither a percentage nor
    // one FA(3) names (the field is marked and an alert says why), or the database failed
    // (said in an alert, nothing stored).
    bool SaveProduct();
    // Fill the VAT-rate and the unit menu from their dictionaries.
    void LoadVatFromDatabase();
    void LoadJednostkiFromDatabase();
    // Limits what can be typed: only the characters of allowed (all when empty),
    // at most maxBytes bytes of UTF-8 (no limit when 0).
    void InitTextControl(BTextControl* control, const char* allowed, int maxBytes);

    BTextControl* TextField(Field field) const { return fFields[field]; }
    BMenuField* TypeMenu() const { return fTypeMenu; }
    BMenuField* UnitMenu() const { return fUnitMenu; }
    BMenuField* VatMenu() const { return fVatMenu; }
    BCheckBox* SplitPaymentBox() const { return fSplitPayment; }

private:
    void CreateGUI();
    void CreateFirstBox();  // code, name, type, PKWiU, unit
    void CreateSecondBox(); // prices, rate, margin, stock
    void AddTextField(BView* box, Field field);
    BMenuField* AddMenuField(BView* box, const char* name, BRect frame, BMenu* menu);
    // Appends one item per cell of column 0 of the query's result.
    void FillMenu(BMenu* menu, const char* query, uint32 command, bool rateLabels);
    // Writes the marked item's label of menuField into field, if an item is marked.
    bool CopyMarkedLabel(BMenuField* menuField, Field field);
    void RecomputeGross();
    void RecomputeNet();
    bool StoreRow(std::string* error);
    // The product's row: updated, or inserted when new (or deleted meanwhile).
    bool WriteRow(const std::vector<dbValue>& values);
    // Shows the stored product's row in the product list, under its window's lock.
    void ReloadList();
    const char* Text(Field field) const;

    CProductView* fProductView;
    std::string fId; // empty for a new product
    bool fHasId;
    int64 fSavedId = 0; // the row the last save wrote
    BRect fMainFrame;
    std::array<std::string, kFieldCount> fTexts;
    std::array<BTextControl*, kFieldCount> fFields{};
    BMenuField* fTypeMenu = nullptr;
    BMenuField* fUnitMenu = nullptr;
    BMenuField* fVatMenu = nullptr;
    BCheckBox* fSplitPayment = nullptr;
    bool fSplitPaymentMark = false; // as stored
    BView* fTopView = nullptr;
    ChangeGuard fGuard;
};
