#pragma once
#include "platform/app/SupportDefs.h"
#include "platform/interface/BRect.h"

class BButton;
class BCheckBox;
class BChooserField;
class BMessage;
class BTextControl;
class BView;
class DocumentLineList;
class dbSQL;

// The line entry of an invoice editor, working on one editable line list: the box
// "Dane towaru / usługi" with the product-code picker, the six product fields, the line's
// split payment mark and the invoice's "Ceny brutto", and the buttons "Dodaj pozycję"
// (which turns "Zmień dane" while a line is open for change) and "Usuń pozycję". Its
// controls send 'sepr', 'chpr' (any field committed), 'adpo', 'depo' and 'cbru' to the
// window.
class DocumentLineEntry {
public:
    // Where the box and the two buttons stand; the fields keep their places in the box.
    struct Frames {
        BRect box;
        BRect add;
        BRect remove;
    };

    // Builds the box on parent, then the two buttons (disabled).
    DocumentLineEntry(BView* parent, const Frames& frames, DocumentLineList& lines, dbSQL& db);

    // Fills the product-code chooser from the product catalogue (each code with its name).
    void GetProdukty();
    // The product fields from the first product with code `kod` (quantity "1").
    void ShowProdukt(const char* kod);
    // The product marked in the picker into the fields; then the add button follows.
    void ProductChosen();

    // Adds a line from the product fields, or changes the line open for change, then gives
    // the focus to the start of the line entry. False when refused: an alert says why, the
    // field at fault is marked and focused, nothing else changes.
    bool AddPozycja();
    // Opens the selected line for change.
    void EditPozycja();
    // Removes the selected line.
    void DelPozycja();

    // Enables adding unless the name typed is already a line (changing always may).
    void UpdateAddButton();
    // The buttons after the selection changed: none selected ends changing.
    void LineSelected();
    // A line invoked opens for change.
    void LineInvoked();
    // The "kod" button, or "Nazwa:" when there is no product to pick.
    void FocusLineEntry();
    // "Ceny brutto" changed: the lines to come are priced so, and the price field says it.
    void GrossPricesChanged();
    // "Ceny brutto" may change only while there is no line priced the other way.
    void UpdateGrossPricesBox();
    // The lines are priced net, whatever they hold: "Ceny brutto" is not offered.
    void KeepPricesNet();

    BCheckBox* SplitPaymentBox() const { return fSplitPayment; }
    BCheckBox* GrossPricesBox() const { return fGrossPrices; }
    BTextControl* UnitPriceField() const { return fUnitPrice; }

    // True when `message`, a field's commit, came from Enter in one of the six fields
    // while the add button takes it.
    bool AddsOnEnter(BMessage* message) const;

    // The line open for change, or -1.
    int32 ChangePosition() const { return fChangePosition; }

private:
    void CreateBox(BView* parent, BRect frame);
    // Back to adding: the add button relabelled and disabled, no line open for change.
    void ResetAddButton();
    // Leaves changing the open line: the product fields emptied, then ResetAddButton.
    void LeaveChanging();
    void SetProductFields(const char* name, const char* quantity, const char* unitPrice,
                          const char* rate, const char* pkwiu, const char* unit,
                          bool splitPayment = false);

    DocumentLineList& fLines;
    dbSQL& fDb;
    int32 fChangePosition = -1;
    bool fNetOnly = false;
    BChooserField* fProductField = nullptr;
    BTextControl* fName = nullptr;
    BTextControl* fQuantity = nullptr;
    BTextControl* fUnitPrice = nullptr;
    BTextControl* fRate = nullptr;
    BTextControl* fPkwiu = nullptr;
    BTextControl* fUnit = nullptr;
    BCheckBox* fSplitPayment = nullptr;
    BCheckBox* fGrossPrices = nullptr;
    BButton* fAddButton = nullptr;
    BButton* fDeleteButton = nullptr;
};
