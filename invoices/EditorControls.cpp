#include "invoices/EditorControls.h"

#include "invoices/DateTextControl.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "store/dbSQL.h"

BTextControl* AddSpecField(BView* parent, const FieldSpec& spec, const std::string& text)
{
    BMessage* message = spec.command != 0 ? new BMessage(spec.command) : nullptr;
    const uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
    const uint32 flags = B_WILL_DRAW | B_NAVIGABLE;
    BTextControl* field =
        spec.kind == kDateKind
            ? new DateTextControl(spec.frame, spec.name, spec.label, text.c_str(), message, mode,
                                  flags)
            : new BTextControl(spec.frame, spec.name, spec.label, text.c_str(), message, mode,
                               flags);
    field->SetDivider(spec.divider ? be_plain_font->StringWidth(spec.divider) : 0);
    InitTextControl(field, spec.allowed, spec.maxBytes);
    field->TextView()->SetDecimalField(spec.kind == kDecimalKind);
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

void FillMenu(dbSQL& db, BMenu* menu, const char* query, int32 column, const char* suffix,
              uint32 command)
{
    dbResult rows = db.fetch_row(query);
    for (int32 row = 1; row <= rows.Rows(); row++) {
        const std::string label = rows.Text(row, column) + suffix;
        menu->AddItem(new BMenuItem(label.c_str(), new BMessage(command)));
    }
}

bool IsEmpty(const BTextControl* field)
{
    return *field->Text() == '\0';
}

bool Refuse(BTextControl* field, const std::string& why, BView* focus)
{
    RefuseField(field, why, focus);
    return false;
}
