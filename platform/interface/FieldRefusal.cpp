/*
 * Paints a text field red when its value is refused and, once an alert has been put up with the
 * reason, brings its window forward and moves the focus. The mark is only a colour and nothing
 * here remembers it, so a caller clears it with MarkField(field, false).
 */
#include "platform/interface/FieldRefusal.h"

#include "platform/interface/BAlert.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BWindow.h"

namespace {

const rgb_color kMarked = {255, 0, 0, 255};
const rgb_color kNormal = {0, 0, 0, 255};

} // namespace

void MarkField(BTextControl* field, bool marked)
{
    field->SetHighColor(marked ? kMarked : kNormal);
    field->Invalidate();
}

void RefuseField(BTextControl* field, const std::string& why, BView* focus)
{
    MarkField(field, true);
    (new BAlert("Kolvex", why.c_str(), "OK", nullptr, nullptr, 0, B_INFO_ALERT))->Go();
    // Back to the window the alert covered, where the user mends the field.
    if (BWindow* window = field->Window())
        window->Activate(true);
    (focus != nullptr ? focus : field)->MakeFocus(true);
}

std::string EmptyFieldText(const std::string& name)
{
    return "Pole „" + name + "” nie może być puste.";
}

std::string FieldName(const BTextControl* field)
{
    std::string name = field->Label();
    // Strips from the end only, in any mix: "Nazwa firmy: " loses the blank, then the colon. A
    // label of nothing but these gives an empty name.
    while (!name.empty() && (name.back() == ' ' || name.back() == ':'))
        name.pop_back();
    return name;
}
