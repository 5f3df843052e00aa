#pragma once
#include <string>
#include <vector>

#include "platform/interface/BWindow.h"
#include "store/DataBackup.h"
#include "store/DataRestore.h"

class BButton;
class BLooper;
class BStringView;
class ColumnListView;

// Command codes of the restore window (its own controls) and the one it sends.
enum : uint32 {
    kMsgBackupSelected = 'kzsi', // the list's selection changed
    kMsgBackupRestore = 'kzpr',  // "Przywróć", or a row double-clicked or Enter
    kMsgBackupClose = 'kzzm',    // "Zamknij", or Escape
    kMsgDataRestored = 'kzok',   // to the main window: the data file was restored
};

// "Kopie zapasowe": the backup copies of the data file, newest first, with when each
// was made, what made it and how many invoices, clients and products it holds.
// "Przywróć" checks the chosen copy (a damaged one is refused), refuses while a sending
// to KSeF runs, then puts the copy back into the open data file after asking (saying what
// the copy brings back and what stays from today: the KSeF register and the invoices
// final in production), once the other windows of the program are closed; the data as
// it was is kept as a copy of its own first. The main window is then told to fill its
// lists again.
class CKopieZapasowe : public BWindow {
public:
    // mainFrame places the window when shown; mainWindow receives kMsgDataRestored.
    CKopieZapasowe(BRect mainFrame, BLooper* mainWindow);
    ~CKopieZapasowe() override;

    void MessageReceived(BMessage* message) override;
    // Moves the window to its place by the main frame, then shows it.
    void Show() override;

    // Fills the list with the copies as they are now.
    void LoadCopies();
    // Restores the selected copy after asking and says what was restored. False when
    // nothing was restored (no selection, other windows open, the user declined, or
    // the restore failed - then an alert says why and the data file is as it was).
    bool Restore();

    ColumnListView* List() const { return fList; }
    BButton* RestoreButton() const { return fRestoreButton; }

private:
    void CreateGUI();
    void CreateList(BView* box);
    // True (and said in an alert) when a window other than the main one and this one
    // is open: an editor could write its stale record over the restored data.
    bool OtherWindowsOpen() const;
    bool Confirmed(const DataBackup::Entry& entry, const DataRestore::Preview& preview) const;

    BRect fMainFrame;
    BLooper* fMainWindow;
    std::string fDataFile;
    std::vector<DataBackup::Entry> fEntries;
    ColumnListView* fList = nullptr;
    BStringView* fFolderText = nullptr;
    BButton* fRestoreButton = nullptr;
};
