#pragma once
#include <string>

// The name of a backup copy in data/backup/, which carries its date (pruning goes by
// it) and what made it:
//   data-YYYY-MM-DD.db                the day's copy, at the first start of the day
//   data-YYYY-MM-DD-koniec.db         the end of the day's latest work (replaced)
//   data-YYYY-MM-DD-HHMMSS-koniec.db  an end of work on a day whose copies a clock set
//                                     back must not replace
//   data-YYYY-MM-DD-HHMMSS-przed.db   the data as it was before a restore
class BackupName {
public:
    enum Kind { kDaily, kAtEnd, kBeforeRestore };

    // Reads a file name; false (and *this unchanged) when it is not a backup's.
    bool Parse(const std::string& fileName);
    // The file name for kind, date "YYYY-MM-DD" and, before a restore (or for an end
    // copy that must not replace another), time "HHMMSS". Empty when date or time is
    // malformed.
    static std::string Make(Kind kind, const std::string& date, const std::string& time = "");

    Kind kind = kDaily;
    std::string date; // YYYY-MM-DD
    std::string time; // HHMMSS, before a restore and on a timed end copy
};
