#pragma once
#include <string>
#include <vector>

#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"

class DateTextControl;
class dbSQL;

// Command codes of the payment window, and the news it gives the window it came from.
enum : uint32 {
    kMsgPaymentDate = 'zpdt',    // the date committed (Enter confirms)
    kMsgPaymentConfirm = 'zpok', // "Oznacz"
    kMsgPaymentCancel = 'zpan',  // "Anuluj", Escape
    kMsgPaymentsChanged = 'zpch', // to the main window: "id" (int64) per invoice marked
};

// "Zapłata": marks the chosen invoices paid on a day the user gives (today unless
// changed), all of them or none. Opened from the invoice list; runs on the list's
// connection, which outlives it. A date that is no day is refused in an alert and
// the window stays open.
class CZaplata : public BWindow {
public:
    // ids and numbers: the chosen invoices; told: where kMsgPaymentsChanged goes.
    CZaplata(BRect mainFrame, dbSQL& db, std::vector<int64> ids, const std::vector<std::string>& numbers,
             BMessenger told);
    ~CZaplata() override;

    void Show() override;
    void MessageReceived(BMessage* message) override;

    DateTextControl* DateField() const { return fDate; }
    // Marks the invoices paid on the field's day; false (said in an alert) when refused.
    bool Confirm();

private:
    void CreateGUI(const std::vector<std::string>& numbers);

    BRect fMainFrame;
    dbSQL& fDb;
    std::vector<int64> fIds;
    BMessenger fTold;
    DateTextControl* fDate = nullptr;
};
