/*
 * Builds the text fields, menus and choosers of the invoice editor, and holds the shared rules for
 * refusing input, locking a window and dispatching command codes. The Add functions create a
 * control, configure it, add it to the parent and return the pointer. The codes given to such
 * controls can come back to RouteToParts, which hands a known one to the header, buyer or line
 * part and tells the caller whether it was taken.
 */
#include "invoices/EditorControls.h"

#include <algorithm>

#include "invoices/CDocumentView.h"
#include "invoices/DateTextControl.h"
#include "invoices/DocumentBuyerFields.h"
#include "invoices/DocumentCommands.h"
#include "invoices/DocumentHeaderFields.h"
#include "invoices/DocumentLineEntry.h"
#include "platform/interface/BChooserField.h"
#include "platform/interface/BControl.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "store/dbSQL.h"

BTextControl* AddPlannedField(BView* parent, const FieldPlan& plan, const std::string& text)
{
    // Command 0 gives the field no message at all, not a message with code 0.
    BMessage* message = plan.command != 0 ? new BMessage(plan.command) : nullptr;
    const uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
    const uint32 flags = B_WILL_DRAW | B_NAVIGABLE;
    BTextControl* field =
        plan.kind == kDateKind
            ? new DateTextControl(plan.frame, plan.name, plan.label, text.c_str(), message, mode,
                                  flags)
            : new BTextControl(plan.frame, plan.name, plan.label, text.c_str(), message, mode,
                               flags);
    // The divider is as wide as the sample string drawn in be_plain_font, so it follows that
    // font's size.
    field->SetDivider(plan.divider ? be_plain_font->StringWidth(plan.divider) : 0);
    InitTextControl(field, plan.allowed, plan.maxBytes);
    field->TextView()->SetDecimalField(plan.kind == kDecimalKind);
    parent->AddChild(field);
    return field;
}

BMenuField* AddMenuField(BView* parent, const char* name, BRect frame, const char* label,
                         float divider, BMenu* menu)
{
    BMenuField* field = new BMenuField(frame, name, label, menu);
    field->SetDivider(divider);
    parent->AddChild(field);
    return field;
}

BChooserField* AddChooser(BView* parent, const char* name, BRect frame, const char* buttonLabel,
                          uint32 command, dbSQL& db, const char* query)
{
    auto* chooser = new BChooserField(frame, name, buttonLabel, new BMessage(command));
    std::vector<std::pair<std::string, std::string>> choices;
    // The query may return one column: column 1 is read only when the row has it, otherwise the
    // detail is empty.
    db.fetch_each(query, [&choices](const dbRow& row) {
        choices.emplace_back(row.Text(0), row.Columns() > 1 ? row.Text(1) : std::string());
    });
    chooser->SetChoices(choices);
    parent->AddChild(chooser);
    return chooser;
}

void FillMenu(dbSQL& db, BMenu* menu, const char* query, int32 column, const char* suffix,
              uint32 command)
{
    dbResult rows = db.fetch_row(query);
    // Rows count from 1 but columns from 0; a result of two rows reads rows 1 and 2, and an empty
    // one adds no item.
    for (int32 row = 1; row <= rows.Rows(); row++) {
        const std::string label = rows.Text(row, column) + suffix;
        menu->AddItem(new BMenuItem(label.c_str(), new BMessage(command)));
    }
}

bool IsEmpty(const BTextControl* field)
{
    // Only zero length counts as empty: a single space is already text.
    return *field->Text() == '\0';
}

// The result is false on every call, so a check can end with `return Refuse(...)`.
bool Refuse(BTextControl* field, const std::string& why, BView* focus)
{
    RefuseField(field, why, focus);
    return false;
}

// Walks the view tree depth first. `keep` is matched by pointer and spares that control alone: its
// children are still visited and can be disabled.
void DisableControls(BView* parent, std::initializer_list<const BControl*> keep)
{
    for (int32 i = 0; i < parent->CountChildren(); i++) {
        BView* child = parent->ChildAt(i);
        if (auto* control = dynamic_cast<BControl*>(child)) {
            if (std::find(keep.begin(), keep.end(), control) == keep.end())
                control->SetEnabled(false);
        } else if (auto* menu = dynamic_cast<BMenuField*>(child)) {
            // A menu field that gets here is not a BControl, so `keep` cannot name it.
            menu->SetEnabled(false);
        }
        DisableControls(child, keep);
    }
}

bool RouteToParts(uint32 what, DocumentHeaderFields& header, DocumentBuyerFields& buyer, DocumentLineEntry& entry)
{
    switch (what) {
    case kMsgTermChanged:
        header.ObliczTermin();
        return true;
    case kMsgProductNameChanged:
        entry.UpdateAddButton();
        return true;
    case kMsgLineInvoked:
        entry.LineInvoked();
        return true;
    case kMsgLineSelected:
        entry.LineSelected();
        return true;
    case kMsgBuyerChosen:
        buyer.ClientChosen();
        return true;
    case kMsgProductChosen:
        entry.ProductChosen();
        return true;
    case kMsgGrossPricesChanged:
        entry.GrossPricesChanged();
        return true;
    default:
        // No part has been called at this point, so the caller can handle the code from scratch.
        return false;
    }
}

bool TakenWhenReadOnly(uint32 what)
{
    // The term code stays allowed so that RouteToParts can still have the header work out the due
    // date.
    return what == kMsgCancelDocument || what == kMsgTermChanged || what == kMsgCorrectDocument;
}
