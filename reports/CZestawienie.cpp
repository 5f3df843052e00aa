/*
 * Runs a report window: two date fields choose the period, and one table built for it feeds the
 * page view, the printer and the CSV file. The window's show, print and CSV commands all go
 * through ShowReport, which checks the fields, reads the invoices, lets the report kind build the
 * table and hands it to the view. Printing and saving go ahead only when it returns true, so they
 * work on the period in the fields.
 */
#include "reports/CZestawienie.h"

#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "platform/storage/BFilePanel.h"
#include "reports/ReportCsv.h"
#include "reports/ReportReader.h"
#include "reports/ReportView.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/DateRules.h"

namespace {

const BRect kWindowFrame(0, 0, 660, 540);
const rgb_color kBackground = {216, 216, 216, 255};
const char* const kDateChars = "0123456789-.";

void Say(const std::string& text)
{
    (new BAlert("Kolvex", text.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
}

// Both fields send the same message as "Pokaż", so committing a date and pressing the button take
// one path.
BTextControl* DateField(BRect frame, const char* name, const char* label, const std::string& date)
{
    auto* field = new BTextControl(frame, name, label, date.c_str(), new BMessage(kMsgReportPeriod));
    field->SetDivider(be_plain_font->StringWidth(label) + 4);
    InitTextControl(field, kDateChars, 10);
    return field;
}

// A date as Poles type it, written as stored ("2027-01-31").
void Normalize(BTextControl* field)
{
    const std::string typed = field->Text();
    const std::string stored = NormalizeTypedDate(typed);
    if (stored != typed)
        field->SetText(stored.c_str());
}

} // namespace

CZestawienie::CZestawienie(BRect mainFrame, const ReportKind& kind)
    : BWindow(kWindowFrame, kind.title, B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fKind(kind), fToday(GetDate())
{
    // The first issue date is needed before the fields are made, as the proposed period fills
    // them; ShowReport comes last because it reads those fields and sets the view that CreateGUI
    // makes.
    ReportReader reader(fDb);
    CreateGUI(kind.Proposed(fToday, reader.FirstIssueDate()));
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgReportClose));
    ShowReport();
}

CZestawienie::~CZestawienie() = default;

void CZestawienie::CreateGUI(const ReportPeriod& period)
{
    BView* top = new BView(kWindowFrame, fKind.viewName, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    BBox* box = new BBox(BRect(10, 6, 650, 56), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel("Okres (data wystawienia)");
    top->AddChild(box);
    fFrom = DateField(BRect(10, 20, 140, 40), "od", "Od:", period.from);
    fTo = DateField(BRect(155, 20, 285, 40), "do", "Do:", period.to);
    box->AddChild(fFrom);
    box->AddChild(fTo);
    box->AddChild(new BButton(BRect(300, 18, 380, 40), "pokaz", "Pokaż", new BMessage(kMsgReportPeriod)));
    box->AddChild(new BButton(BRect(420, 18, 510, 40), "drukuj", "Drukuj", new BMessage(kMsgReportPrint)));
    box->AddChild(new BButton(BRect(520, 18, 630, 40), "csv", "Zapisz CSV...", new BMessage(kMsgReportCsv)));
    fView = new ReportView(BRect(12, 66, 12 + ReportPages::kPageWidth, 526));
    top->AddChild(new BScrollView("strony", fView, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true, B_FANCY_BORDER));
    AddChild(top);
    fFrom->MakeFocus(true);
}

void CZestawienie::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
}

void CZestawienie::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgReportPeriod:
        ShowReport();
        break;
    case kMsgReportPrint:
        // Dates typed but not yet committed are taken in here first; a refused period or a failed
        // read stops the printing.
        if (ShowReport())
            fView->Print(Name());
        break;
    case kMsgReportCsv:
        if (ShowReport())
            SaveCsv();
        break;
    case kMsgReportClose:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

bool CZestawienie::ShowReport()
{
    Normalize(fFrom);
    Normalize(fTo);
    const ReportPeriod period{fFrom->Text(), fTo->Text()};
    std::string error;
    if (!period.Check(&error)) {
        // One field takes the refusal: "Od" if it is no calendar date, otherwise "Do", whatever
        // else Check refused. With both dates wrong, "Do" gets its turn after "Od" is corrected.
        const bool fromBad = !IsCalendarDate(period.from);
        RefuseField(fromBad ? fFrom : fTo, error);
        return false;
    }
    MarkField(fFrom, false);
    MarkField(fTo, false);
    // The days already shown are not read again; the table in hand serves. Its title is empty
    // until a first report is built, so the first call goes on to the reading.
    if (period.from == fShown.from && period.to == fShown.to && !fTable.title.empty())
        return true;
    ReportReader reader(fDb);
    std::vector<ReportInvoice> invoices;
    if (!reader.Read(period, fToday, &invoices, &error)) {
        Say("Nie można odczytać faktur: " + (error.empty() ? fDb.LastError() : error));
        return false;
    }
    const ReportContext context{reader.SellerName(), period, fToday, reader.Environment()};
    // Reached only after a good read, so a failure above leaves the previous table, period and
    // pages as they were.
    fTable = fKind.Build(invoices, context);
    fShown = period;
    fView->SetReport(fTable);
    return true;
}

// Takes the period from fShown, not from the fields, so the name fits the table it goes with.
std::string CZestawienie::Name() const
{
    return std::string(fKind.title) + " " + fShown.from + " - " + fShown.to;
}

void CZestawienie::SaveCsv()
{
    const std::string path = BFilePanel::SaveFile("Zapisz zestawienie jako CSV", "", Name() + ".csv", "CSV (*.csv)");
    std::string error;
    if (path.empty())
        return;
    if (!ReportCsv::Save(fTable, path, &error))
        Say(error);
}
