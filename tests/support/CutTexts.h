#pragma once
#include <string>
#include <vector>

class BWindow;

// One line per text a window shows cut off where its frame leaves room for it: a label,
// button, check box, menu field, text view or column header ("button Zapisz", ...).
std::vector<std::string> CutTexts(BWindow* window);
