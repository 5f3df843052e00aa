#pragma once
#include <string>

// Daily copies of the data file, so that a wrong deletion or a damaged disk sector
// never costs more than a day: data/backup/data-YYYY-MM-DD.db beside the file, made
// with SQLite's online backup (consistent even while another connection writes),
// keeping the newest kKeep copies.
class DataBackup {
public:
    static const int kKeep = 30;

    // Makes today's copy of dataFile when there is none yet; `today` is a date text
    // "YYYY-MM-DD". Never touches dataFile. True when today's copy exists afterwards;
    // false with the reason in error otherwise (nothing half-written is left).
    static bool RunOncePerDay(const std::string& dataFile, const std::string& today,
                              std::string* error);

    // The backup folder for dataFile ("<folder of dataFile>/backup").
    static std::string FolderFor(const std::string& dataFile);

private:
    static bool Copy(const std::string& from, const std::string& to, std::string* error);
    static void Prune(const std::string& folder);
};
