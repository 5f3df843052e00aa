#pragma once
#include <vector>

#include "invoices/LineRules.h"
#include "platform/app/SupportDefs.h"
#include "platform/interface/BRect.h"

class BView;
class ColumnListView;
struct DocumentLine;
class dbSQL;

// The line list of an invoice editor: one DocProductItem per line, in its own scroll
// container. An editable list tells the window of selection ('dpsi') and invocation
// ('dpid'); a read-only one tells nothing, so that a second list can stand beside it.
// The lines are priced net or, for the whole invoice, gross: then each line's unit price
// is its gross one and its gross amount is what the buyer pays for it.
class DocumentLineList {
public:
    enum Mode { kEditable, kReadOnly };

    // The columns 1 to 10: id, name, quantity, net, rate, gross, PKWiU, unit, unit price as
    // typed, the split payment mark.
    enum Column {
        kIdColumn = 1,
        kNameColumn,
        kQuantityColumn,
        kNetColumn,
        kRateColumn,
        kGrossColumn,
        kPkwiuColumn,
        kUnitColumn,
        kUnitPriceColumn,
        kSplitPaymentColumn,
    };

    // Builds the list at frame (the list's own frame, without its container) on parent.
    DocumentLineList(BView* parent, BRect frame, dbSQL& db, Mode mode);

    ColumnListView* List() const { return fList; }

    // Appends the stored lines of invoice `id`, in their saved order, and takes on how it
    // was priced.
    void ListProdukty(const char* id);
    // Appends `lines` (as DocumentLine holds them; not stored under this list's document).
    void ListLines(const std::vector<DocumentLine>& lines);
    // Every line to a quantity of 0, and so to a net and gross of 0.00; names, prices,
    // rates and units stay (a correction "to zero").
    void ZeroLines();
    // Appends a new line (its id "id": not stored yet).
    void AddLine(const LineTexts& line);
    // Replaces the texts of line `index`; false when there is no such line.
    bool ChangeLine(int32 index, const LineTexts& line);
    // Removes line `index`; its going is not reported as the user's deselection.
    void RemoveLine(int32 index);
    // True when a line's name is exactly `name`.
    bool SearchNazwa(const char* name) const;
    // The lines as they are stored.
    std::vector<DocumentLine> ReadLines() const;
    // The line's texts as LineFromFields made them.
    LineTexts Line(int32 index) const;

    // How the lines are priced; change it only while there are none.
    bool GrossPrices() const { return fGrossPrices; }
    void SetGrossPrices(bool gross) { fGrossPrices = gross; }
    // The sum of the lines' grosses: their gross amounts when priced gross, else each
    // line's gross from its net and rate. 0 when negative.
    double Total() const;

private:
    void SetSelectionMessage();

    dbSQL& fDb;
    Mode fMode;
    bool fGrossPrices = false;
    ColumnListView* fList = nullptr;
};
