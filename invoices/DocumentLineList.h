#pragma once
#include <vector>

#include "platform/app/SupportDefs.h"
#include "platform/interface/BRect.h"

class BView;
class ColumnListView;
struct DocumentLine;
struct LineTexts;
class dbSQL;

// The line list of an invoice editor: one DocProductItem per line, in its own scroll
// container. An editable list tells the window of selection ('dpsi') and invocation
// ('dpid'); a read-only one tells nothing, so that a second list can stand beside it.
class DocumentLineList {
public:
    enum Mode { kEditable, kReadOnly };

    // The columns 1 to 9: id, name, quantity, net, rate, gross, PKWiU, unit, unit net price.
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
    };

    // Builds the list at frame (the list's own frame, without its container) on parent.
    DocumentLineList(BView* parent, BRect frame, dbSQL& db, Mode mode);

    ColumnListView* List() const { return fList; }

    // Appends the stored lines of invoice `id`, in their saved order.
    void ListProdukty(const char* id);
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

private:
    void SetSelectionMessage();

    dbSQL& fDb;
    Mode fMode;
    ColumnListView* fList = nullptr;
};
