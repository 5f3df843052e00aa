#pragma once
#include <initializer_list>
#include <string>

#include "platform/app/SupportDefs.h"
#include "platform/interface/BRect.h"

class BChooserField;
class BControl;
class DocumentBuyerFields;
class DocumentHeaderFields;
class DocumentLineEntry;
class BMenu;
class BMenuField;
class BTextControl;
class BView;
class dbSQL;

// How the parts of the invoice editor build their controls and refuse what was typed.

// What a text field holds, beyond its allowed characters.
enum FieldKind {
    kTextKind,
    kDecimalKind, // an amount or a quantity: "," is its point, one point at most
    kDateKind,    // a date (a DateTextControl): committed in the stored form
};

// One text field of a part's table. A null divider string means divider 0.
struct FieldPlan {
    const char* name;
    BRect frame;
    const char* label;
    const char* divider;
    uint32 command;
    const char* allowed;
    int32 maxBytes;
    FieldKind kind = kTextKind;
};

// Builds the field `plan` describes with `text`, limits its typing and adds it to parent.
BTextControl* AddPlannedField(BView* parent, const FieldPlan& plan, const std::string& text);
// A menu field over `menu` with that divider, added to parent.
BMenuField* AddMenuField(BView* parent, const char* name, BRect frame, const char* label,
                         float divider, BMenu* menu);
// One item per result row of `query`: the text of `column` followed by suffix, each
// item sending `command`. A failing query adds nothing.
// A chooser named name at frame on parent, titled buttonLabel, posting command when a choice
// is taken; its choices from query (column 0 the label, column 1, when there is one, the
// detail shown beside it).
BChooserField* AddChooser(BView* parent, const char* name, BRect frame, const char* buttonLabel,
                          uint32 command, dbSQL& db, const char* query);
void FillMenu(dbSQL& db, BMenu* menu, const char* query, int32 column, const char* suffix,
              uint32 command);
bool IsEmpty(const BTextControl* field);
// Marks the field, says why and focuses `focus` (the field when null); false.
bool Refuse(BTextControl* field, const std::string& why, BView* focus = nullptr);
// Disables every control and menu field under parent except those in `keep`: a window
// that only shows its document.
void DisableControls(BView* parent, std::initializer_list<const BControl*> keep);
// The codes the parts of an editor answer themselves: a term chosen or the issue date
// committed, a client or a product picked, a product name committed, a line selected or
// invoked. False for any other code, which the window handles.
bool RouteToParts(uint32 what, DocumentHeaderFields& header, DocumentBuyerFields& buyer, DocumentLineEntry& entry);
// True for the codes a window that only shows its document still takes: closing it, its
// due date, and a correction of it ("Wystaw korektę", kMsgCorrectDocument).
bool TakenWhenReadOnly(uint32 what);
