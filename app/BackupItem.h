#pragma once
#include "platform/columnlist/CLVEasyItem.h"
#include "store/DataBackup.h"

// One backup copy in the restore window: its position in the window's list of copies
// (hidden), when it was made, what made it, and how many invoices, clients and products
// it holds (right-aligned). A copy that cannot be read says "uszkodzona".
class BackupItem : public CLVEasyItem {
public:
    BackupItem(int32 index, const DataBackup::Entry& entry);
    ~BackupItem() override;

    // "początek dnia", "koniec pracy" or "przed przywróceniem".
    static const char* KindText(BackupName::Kind kind);
    // The date in the copy's name and the time it was made: "YYYY-MM-DD HH:MM".
    static std::string WhenText(const DataBackup::Entry& entry);
};
