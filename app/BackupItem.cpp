/*
 * Turns one backup entry into a list row: the index goes into column 1, where
 * CKopieZapasowe::Restore reads it back, followed by the time, the kind and four counts, which a
 * copy with invalid contents leaves empty.
 */
#include "app/BackupItem.h"

#include <string>

namespace {
constexpr float kRowHeight = 16.0f;
} // namespace

BackupItem::BackupItem(int32 index, const DataBackup::Entry& entry)
    : CLVEasyItem(0, false, false, kRowHeight)
{
    SetColumnContent(1, std::to_string(index).c_str());
    SetColumnContent(2, WhenText(entry).c_str());
    const DataFileCheck::Contents& contents = entry.contents;
    SetColumnContent(3, contents.valid
                            ? KindText(entry.name.kind)
                            : (std::string(KindText(entry.name.kind)) + ", uszkodzona").c_str());
    if (!contents.valid)
        return;
    SetColumnContent(4, std::to_string(contents.invoices).c_str(), true, true);
    SetColumnContent(5, std::to_string(contents.clients).c_str(), true, true);
    SetColumnContent(6, std::to_string(contents.products).c_str(), true, true);
    SetColumnContent(7, std::to_string(contents.received).c_str(), true, true);
}

BackupItem::~BackupItem() = default;

const char* BackupItem::KindText(BackupName::Kind kind)
{
    switch (kind) {
    case BackupName::kDaily:
        return "początek dnia";
    case BackupName::kAtEnd:
        return "koniec pracy";
    case BackupName::kBeforeRestore:
        return "przed przywróceniem";
    }
    return "";
}

std::string BackupItem::WhenText(const DataBackup::Entry& entry)
{
    // Characters 11 to 15 hold the hour and minute, so "2024-05-06 07:08:09" gives "07:08". Text
    // under 16 characters gives no time, and the date then stands alone.
    const std::string time = entry.madeAt.size() >= 16 ? entry.madeAt.substr(11, 5) : "";
    return time.empty() ? entry.name.date : entry.name.date + " " + time;
}
