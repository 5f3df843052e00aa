#pragma once
#include <string>

#include "platform/interface/BWindow.h"
#include "reports/ReportKind.h"
#include "reports/ReportTable.h"
#include "store/dbSQL.h"

class BButton;
class BTextControl;
class ReportView;

// Command codes of the report window's own controls.
enum : uint32 {
    kMsgReportPeriod = 'zspd', // "Od" or "Do" committed, "Pokaż"
    kMsgReportPrint = 'zsdr',  // "Drukuj"
    kMsgReportCsv = 'zscs',    // "Zapisz CSV..."
    kMsgReportClose = 'zszm',  // Escape
};

// A report window of the "Zestawienia" menu: the days it covers ("Od", "Do", both
// editable; a change shows the report anew), its pages as they print, "Drukuj" (the
// page set-up, then every page) and "Zapisz CSV...". It reads the data file through a
// connection of its own. A period that is no period is refused in an alert, the field
// marked, and the report shown stays the last good one.
class CZestawienie : public BWindow {
public:
    CZestawienie(BRect mainFrame, const ReportKind& kind);
    ~CZestawienie() override;

    void Show() override;
    void MessageReceived(BMessage* message) override;

    BTextControl* FromField() const { return fFrom; }
    BTextControl* ToField() const { return fTo; }
    ReportView* View() const { return fView; }
    const ReportTable& Table() const { return fTable; }

    // Reads and lays the report out for the fields' days; false (said) when they are
    // not a period or the data file fails.
    bool ShowReport();
    // "Zapisz CSV...": asks where, then writes; what went wrong is said.
    void SaveCsv();

private:
    void CreateGUI(const ReportPeriod& period);
    // "Lista faktur 2027-01-01 - 2027-01-31": the print job's and the file's name.
    std::string Name() const;

    BRect fMainFrame;
    const ReportKind& fKind;
    dbSQL fDb;
    std::string fToday;
    ReportTable fTable;
    ReportPeriod fShown;
    BTextControl* fFrom = nullptr;
    BTextControl* fTo = nullptr;
    ReportView* fView = nullptr;
};
