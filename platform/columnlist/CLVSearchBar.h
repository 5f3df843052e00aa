#pragma once
#include <string>
#include <vector>

#include "platform/interface/BView.h"

class BMenuField;
class BPopUpMenu;
class BTextControl;
class ColumnListView;

// Command codes the bar's own controls send to the bar.
enum : uint32 {
    kMsgSearchTyped = 'srch', // the search field's text changed
    kMsgSearchMonth = 'srmo', // a month was chosen ("month": "YYYY-MM", "" for every month)
};

// The line above a list that finds its records as the user types: a field "Szukaj:" whose
// text filters the list at every keystroke (ColumnListView::SetFilter: without case and
// accents), and optionally a menu "Miesiąc:" with "Wszystkie", then each month that has
// records, newest first, which keeps only the rows of that month.
class CLVSearchBar : public BView {
public:
    // frame in the parent; list: the list it filters (its filter columns set by the
    // caller); months: whether the bar has the month menu.
    CLVSearchBar(BRect frame, ColumnListView* list, bool months);
    ~CLVSearchBar() override;

    // The months the menu offers, each "YYYY-MM", in any order and repeated at will; the
    // choice stays when its month is among them, else it goes back to "Wszystkie".
    void SetMonths(const std::vector<std::string>& months);
    // Adds one month (a record stored for it).
    void AddMonth(const std::string& month);

    BTextControl* SearchField() const { return fField; }
    BMenuField* MonthField() const { return fMonthField; }
    const std::string& Month() const { return fMonth; }

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override;

    // "grudzień 2026" for "2026-12".
    static std::string MonthLabel(const std::string& month);

private:
    void Apply();
    void FillMonths();

    ColumnListView* fList;
    BTextControl* fField = nullptr;
    BMenuField* fMonthField = nullptr;
    BPopUpMenu* fMonthMenu = nullptr;
    std::vector<std::string> fMonths; // newest first
    std::string fMonth;               // the chosen one, "" for all
};
