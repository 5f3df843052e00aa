/*
 * Shows the backup copies of the data file in a list and puts a chosen one back. LoadCopies fills
 * fEntries and the rows together, and the hidden column of a row holds its index in fEntries,
 * which is how Restore finds the copy again. Restore makes its checks in a fixed order (the copy
 * itself, a running sending, other open windows, the question) and calls DataRestore::Restore only
 * after the last one passes. On success it posts kMsgDataRestored to the main window and reloads
 * the list here.
 */
#include "app/CKopieZapasowe.h"

#include <cstdlib>

#include "app/BackupItem.h"
#include "app/DataSafety.h"
#include "app/WindowPlacement.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "store/DataMigration.h"
#include "store/DataRestore.h"
#include "store/DateRules.h"
#include "store/SenderLock.h"
#include "store/dbSQL.h"

namespace {

const BRect kWindowFrame(0, 0, 560, 320);
const rgb_color kBackground = {216, 216, 216, 255};

// The order must match BackupItem, which fills columns 1 to 7 by number: 1 is the hidden index, 2
// the date, 7 the purchases. Column 0 is a spacer without text.
const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 40, CLV_HIDDEN, 20},
    {"Data", 110, CLV_NOT_MOVABLE, 20},
    {"Kopia", 125, CLV_NOT_MOVABLE, 20},
    {"Faktury", 55, CLV_NOT_MOVABLE, 20},
    {"Kontrahenci", 72, CLV_NOT_MOVABLE, 20},
    {"Produkty", 60, CLV_NOT_MOVABLE, 20},
    {"Zakupy", 58, CLV_NOT_MOVABLE, 20},
};

std::string Counts(const DataFileCheck::Contents& contents)
{
    return "faktur " + std::to_string(contents.invoices) + ", kontrahentów " +
           std::to_string(contents.clients) + ", produktów " + std::to_string(contents.products) +
           ", faktur zakupu " + std::to_string(contents.received);
}

// Go() without an invoker waits for the button, so the caller goes on once the user has answered.
void Say(const std::string& text, alert_type type)
{
    (new BAlert("Kolvex", text.c_str(), "OK", nullptr, nullptr, 0, type))->Go();
}

// What stays from today whatever the copy holds: KSeF's register and the invoices final
// in production.
std::string KeptText(const RegisterCarry::Kept& kept)
{
    if (!kept.readable)
        return "Rejestru KSeF z obecnych danych nie da się odczytać; zostanie w kopii „przed przywróceniem”.";
    // An empty text means there is nothing to tell; Confirmed and Restore then leave the line out.
    if (kept.records == 0)
        return "";
    // With 12 records, 9 accepted, 2 sent and 1 returned the sentence names all four numbers; with
    // sent and returned at 0 it ends after the accepted count.
    std::string text = "Z obecnych danych zostaje rejestr KSeF (wpisów: " + std::to_string(kept.records) +
                       "); faktury przyjęte w KSeF zostają: " + std::to_string(kept.accepted);
    if (kept.sent > 0)
        text += ", wysłane do KSeF bez odpowiedzi: " + std::to_string(kept.sent);
    if (kept.returned > 0)
        text += " (" + std::to_string(kept.returned) + " z nich, których w kopii nie ma, wróci ze swoimi pozycjami)";
    return text + ".";
}

// A copy a newer program wrote may hold what this one does not know.
std::string NewerText(int copyVersion)
{
    // If Latest() were 7, a copy of version 7 or older would add nothing and one of version 8
    // would get the warning. The text ends in a blank line because Confirmed puts its question
    // straight after it.
    if (copyVersion <= DataMigration::Latest())
        return "";
    return "Uwaga: kopię zapisała nowsza wersja programu (wersja danych " + std::to_string(copyVersion) +
           ", ten program zna " + std::to_string(DataMigration::Latest()) +
           "). Ten program może nie znać wszystkiego, co w niej jest.\n\n";
}

// Tried without waiting: a sending holds the lock while it runs.
bool Sending(const std::string& dataFile)
{
    SenderLock lock(dataFile);
    // A failed take counts as a sending only when the lock reports no problem; with a problem text
    // the answer is false and Restore goes on to its next check.
    return !lock.TryTake() && lock.Problem().empty();
}

} // namespace

CKopieZapasowe::CKopieZapasowe(BRect mainFrame, BLooper* mainWindow)
    : BWindow(kWindowFrame, "Kopie zapasowe", B_FLOATING_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
      fMainFrame(mainFrame), fMainWindow(mainWindow), fDataFile(dbSQL::DataFilePath())
{
    // CreateGUI comes first because LoadCopies writes to the list, the folder text and the button
    // it makes.
    CreateGUI();
    LoadCopies();
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgBackupClose));
}

CKopieZapasowe::~CKopieZapasowe() = default;

void CKopieZapasowe::CreateGUI()
{
    BView* top = new BView(kWindowFrame, "kopiezapasowedraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    BBox* box = new BBox(BRect(10, 10, 550, 310), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel("Kopie zapasowe danych");
    top->AddChild(box);
    fFolderText =
        new BStringView(BRect(10, 15, 530, 30), "folder", "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->AddChild(fFolderText);
    CreateList(box);
    box->AddChild(new BButton(BRect(340, 265, 430, 285), "zamknij", "Zamknij",
                              new BMessage(kMsgBackupClose), B_FOLLOW_LEFT | B_FOLLOW_TOP));
    fRestoreButton = new BButton(BRect(440, 265, 530, 285), "przywroc", "Przywróć",
                                 new BMessage(kMsgBackupRestore), B_FOLLOW_LEFT | B_FOLLOW_TOP);
    fRestoreButton->SetEnabled(false);
    box->AddChild(fRestoreButton);
    AddChild(top);
}

void CKopieZapasowe::CreateList(BView* box)
{
    BView* container = nullptr;
    fList = new ColumnListView(BRect(10, 40, 514, 240), &container, "kopie", B_FOLLOW_ALL_SIDES,
                               B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
                               B_SINGLE_SELECTION_LIST, false, false, true, false,
                               B_FANCY_BORDER, be_plain_font);
    fList->AddColumns(kColumns);
    fList->SetSelectionMessage(new BMessage(kMsgBackupSelected));
    fList->SetInvocationMessage(new BMessage(kMsgBackupRestore));
    box->AddChild(container);
}

void CKopieZapasowe::Show()
{
    MoveTo(PlaceFromMainFrame(fMainFrame, kWindowFrame));
    BWindow::Show();
    fList->MakeFocus(true);
}

void CKopieZapasowe::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgBackupSelected:
        fRestoreButton->SetEnabled(fList->CurrentSelection() >= 0);
        break;
    case kMsgBackupRestore:
        Restore();
        break;
    case kMsgBackupClose:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

// The rows and fEntries have to be replaced together, since a row carries its index in fEntries.
// Emptying the list leaves no row selected, so the restore button is switched off at the end until
// a selection message comes.
void CKopieZapasowe::LoadCopies()
{
    fList->MakeEmpty();
    fEntries = DataBackup::List(fDataFile, GetDate());
    for (size_t i = 0; i < fEntries.size(); i++)
        fList->AddItem(new BackupItem(int32(i), fEntries[i]));
    const std::string folder = DataBackup::FolderFor(fDataFile);
    fFolderText->SetText(
        ((fEntries.empty() ? "Brak kopii w folderze " : "Folder: ") + folder).c_str());
    fRestoreButton->SetEnabled(false);
}

bool CKopieZapasowe::OtherWindowsOpen() const
{
    for (int32 i = 0; i < be_app->CountWindows(); i++) {
        const BWindow* window = be_app->WindowAt(i);
        // Hidden windows do not count, and the first visible one found ends the search after one
        // alert.
        if (window != this && window != fMainWindow && !window->IsHidden()) {
            Say("Zamknij najpierw pozostałe okna programu (edycję, ustawienia, wydruk),\n"
                "a potem przywróć kopię.",
                B_WARNING_ALERT);
            return true;
        }
    }
    return false;
}

bool CKopieZapasowe::Confirmed(const DataBackup::Entry& entry, const DataRestore::Preview& preview) const
{
    const std::string kept = KeptText(preview.kept);
    const std::string text = NewerText(preview.copyVersion) + "Przywrócić dane z kopii z " +
                             BackupItem::WhenText(entry) + " (" + BackupItem::KindText(entry.name.kind) +
                             ")?\n\nW kopii: " + Counts(preview.copy) + ".\n" + (kept.empty() ? "" : kept + "\n") +
                             "Obecne dane zostaną najpierw zapisane jako kopia „przed przywróceniem”.";
    // Go() gives the number of the pressed button, counted from 0, so "Przywróć" confirms and
    // "Anuluj", number 1, does not.
    return (new BAlert("Kolvex", text.c_str(), "Przywróć", "Anuluj", nullptr, 0, B_WARNING_ALERT))
               ->Go() == 0;
}

bool CKopieZapasowe::Restore()
{
    const int32 selected = fList->CurrentSelection();
    if (selected < 0)
        return false;
    // The position in the list is not the index: a row shown third whose hidden column says "5"
    // means fEntries[5].
    const int32 index = std::atoi(fList->ItemAt(selected)->ColumnText(1));
    if (index < 0 || size_t(index) >= fEntries.size())
        return false;
    // Taken as a copy because LoadCopies replaces fEntries further down, while the closing message
    // still needs this entry's time.
    const DataBackup::Entry entry = fEntries[size_t(index)];
    DataRestore::Preview preview;
    std::string error;
    // Checked when chosen (quick_check): a damaged copy is never offered to restore.
    if (!DataRestore::Look(fDataFile, entry.path, &preview, &error)) {
        Say(error + "\n\nWybierz inną kopię.", B_STOP_ALERT);
        return false;
    }
    if (Sending(fDataFile)) {
        Say(DataRestore::kSending, B_WARNING_ALERT);
        return false;
    }
    // The order matters: with another window open the question is not asked.
    if (OtherWindowsOpen() || !Confirmed(entry, preview))
        return false;
    DataRestore::Result result;
    if (!DataRestore::Restore(fDataFile, entry.path, GetDate(), DataBackup::TimeNow(), &result,
                              &error)) {
        Say("Nie przywrócono kopii; dane są bez zmian.\n\n" + error, B_STOP_ALERT);
        return false;
    }
    DataSafety::Restored();
    fMainWindow->PostMessage(kMsgDataRestored);
    // Reloaded so that the list also shows the copy just made of the data before the restore.
    LoadCopies();
    // Taken from the result, not the preview: the message tells what the restore did, not what was
    // expected before it.
    const std::string kept = KeptText(result.kept);
    Say("Przywrócono dane z kopii z " + BackupItem::WhenText(entry) + ": " + Counts(result.restored) + ".\n" +
            (kept.empty() ? "" : kept + "\n") + "\nDane sprzed przywrócenia są w kopii:\n" + result.keptAs +
            (result.receivedProblem.empty()
                 ? std::string()
                 : "\n\nNie udało się przenieść faktur zakupu pobranych po wykonaniu kopii (są w kopii "
                   "sprzed przywrócenia): " + result.receivedProblem),
        B_INFO_ALERT);
    return true;
}
