#pragma once
#include <string>

class BTextControl;
class BView;

// How every editor refuses a save or an add: the field at fault is marked in red (label and
// text), one alert "Kolvex" with "OK" says why, and the focus goes where the user mends it.

// Marks the field in red, or draws it in black again.
void MarkField(BTextControl* field, bool marked);
// Marks `field`, shows `why` and then gives the focus to `focus` (the field when null).
void RefuseField(BTextControl* field, const std::string& why, BView* focus = nullptr);
// "Pole „<name>” nie może być puste."
std::string EmptyFieldText(const std::string& name);
// The name a field shows: its label without the trailing colon and blanks ("Nazwa firmy").
std::string FieldName(const BTextControl* field);
