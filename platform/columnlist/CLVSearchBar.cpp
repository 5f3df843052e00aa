/*
 * Turns typing and month choices into one filter on the list. Both controls send their messages to
 * the bar itself, and either message ends in Apply, which hands over the current text and month
 * together. The months on offer are held sorted and without repeats, and the menu is rebuilt from
 * them when they are set.
 */
#include "platform/columnlist/CLVSearchBar.h"

#include <algorithm>
#include <functional>

#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BTextControl.h"

namespace {

constexpr float kFontSize = 10;
constexpr float kFieldWidth = 300;
constexpr float kMonthLeft = 320;
constexpr float kMonthWidth = 230;

const char* const kMonthNames[] = {"styczeń", "luty",     "marzec",   "kwiecień",
                                   "maj",     "czerwiec", "lipiec",   "sierpień",
                                   "wrzesień", "październik", "listopad", "grudzień"};

// Checks the shape only: "2026-13" passes, and MonthLabel tests the number itself. The size test
// comes first, which keeps the indexes inside the text.
bool IsMonth(const std::string& text)
{
    return text.size() == 7 && text[4] == '-' &&
           std::all_of(text.begin(), text.begin() + 4, ::isdigit) && ::isdigit(text[5]) &&
           ::isdigit(text[6]);
}

} // namespace

CLVSearchBar::CLVSearchBar(BRect frame, ColumnListView* list, bool months)
    : BView(frame, "szukanie", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW), fList(list)
{
    SetViewColor(216, 216, 216);
    BFont font(be_plain_font);
    font.SetSize(kFontSize);
    const float height = Bounds().Height();
    fField = new BTextControl(BRect(0, 0, kFieldWidth, height), "szukaj", "Szukaj:", "",
                              nullptr, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    fField->SetFont(&font);
    fField->SetDivider(font.StringWidth("Szukaj:") + 6);
    fField->SetModificationMessage(new BMessage(kMsgSearchTyped));
    AddChild(fField);
    // Leaving here keeps both month pointers null. AttachedToWindow and FillMonths test for that,
    // and MonthField() returns null.
    if (!months)
        return;
    fMonthMenu = new BPopUpMenu("Wszystkie");
    fMonthField = new BMenuField(BRect(kMonthLeft, 0, kMonthLeft + kMonthWidth, height), "miesiac",
                                 "Miesiąc:", fMonthMenu);
    fMonthField->SetFont(&font);
    fMonthField->SetDivider(font.StringWidth("Miesiąc:") + 6);
    AddChild(fMonthField);
    FillMonths();
}

CLVSearchBar::~CLVSearchBar() = default;

void CLVSearchBar::AttachedToWindow()
{
    BView::AttachedToWindow();
    fField->SetTarget(this);
    // The items made in the constructor had no window and were given no target. FillMonths sets
    // the target itself for items it makes later.
    if (fMonthMenu != nullptr)
        fMonthMenu->SetTargetForItems(this);
}

// "2026-03" takes index 2 and gives "marzec 2026". Text of another shape, or with a number outside
// 1 to 12, comes back unchanged.
std::string CLVSearchBar::MonthLabel(const std::string& month)
{
    if (!IsMonth(month))
        return month;
    const int number = std::stoi(month.substr(5, 2));
    if (number < 1 || number > 12)
        return month;
    return std::string(kMonthNames[number - 1]) + " " + month.substr(0, 4);
}

void CLVSearchBar::SetMonths(const std::vector<std::string>& months)
{
    fMonths.clear();
    for (const std::string& month : months) {
        if (IsMonth(month))
            fMonths.push_back(month);
    }
    // In "YYYY-MM" the text order is the date order, so descending strings put the newest month
    // first. The sort must precede unique, which drops only neighbouring repeats.
    std::sort(fMonths.begin(), fMonths.end(), std::greater<std::string>());
    fMonths.erase(std::unique(fMonths.begin(), fMonths.end()), fMonths.end());
    // The search must use the same descending order as the sort. A chosen month that is no longer
    // offered would go on filtering the list with no menu item to show it, so the choice is
    // cleared and the filter applied again.
    if (!fMonth.empty() && !std::binary_search(fMonths.begin(), fMonths.end(), fMonth,
                                               std::greater<std::string>())) {
        fMonth.clear();
        Apply();
    }
    // Comes after fMonth is settled, because the marked item is picked by comparing with it.
    FillMonths();
}

void CLVSearchBar::AddMonth(const std::string& month)
{
    if (!IsMonth(month) || std::find(fMonths.begin(), fMonths.end(), month) != fMonths.end())
        return;
    // A copy is needed because SetMonths clears fMonths before it reads its argument.
    std::vector<std::string> months = fMonths;
    months.push_back(month);
    SetMonths(months);
}

void CLVSearchBar::FillMonths()
{
    if (fMonthMenu == nullptr)
        return;
    fMonthMenu->RemoveItems(0, fMonthMenu->CountItems(), true);
    auto add = [this](const std::string& month, const std::string& label) {
        BMessage* message = new BMessage(kMsgSearchMonth);
        message->AddString("month", month.c_str());
        BMenuItem* item = new BMenuItem(label.c_str(), message);
        fMonthMenu->AddItem(item);
        if (month == fMonth)
            item->SetMarked(true);
        if (Window() != nullptr)
            item->SetTarget(this);
    };
    // The empty month equals fMonth when nothing is chosen, so this item then gets the mark.
    add("", "Wszystkie");
    for (const std::string& month : fMonths)
        add(month, MonthLabel(month));
}

void CLVSearchBar::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgSearchTyped:
        Apply();
        break;
    case kMsgSearchMonth: {
        std::string month;
        message->FindString("month", &month);
        fMonth = month;
        Apply();
        break;
    }
    default:
        BView::MessageReceived(message);
        break;
    }
}

void CLVSearchBar::Apply()
{
    // Passing both values each time lets a keystroke keep the chosen month and a month choice keep
    // the typed text.
    fList->SetFilter(fField->Text(), fMonth.c_str());
}
