#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "store/BackupName.h"
#include "store/DataFileCheck.h"

// Copies of the data file, so that a wrong deletion or a damaged disk sector never
// costs more than a day: data/backup/ beside the file (names in BackupName), made with
// SQLite's online backup (consistent even while another connection writes), written
// under a temporary name and renamed, so a copy that exists is whole. Only a file that
// passes quick_check is copied for the day or the end of work. The copies of the
// newest kKeep days are kept (by the date in their names; a date after today counts
// as older than any other), and never the copy just made nor the newest good one.
class DataBackup {
public:
    static const int kKeep = 30;

    // Makes today's copy of dataFile when there is none yet; `today` is a date text
    // "YYYY-MM-DD". Never touches dataFile. True when today's copy exists afterwards;
    // false with the reason in error otherwise (nothing half-written is left).
    static bool RunOncePerDay(const std::string& dataFile, const std::string& today,
                              std::string* error);
    // As RunOncePerDay, for the data file the program holds open, once it passed its check:
    // the copy is made in steps (the program may write meanwhile), stops with nothing left
    // as soon as *stop is set, and is kept only when it passes quick_check itself.
    static bool RunOncePerDayWhileOpen(const std::string& dataFile, const std::string& today,
                                       const std::atomic<bool>* stop, std::string* error);
    // The copy at the end of work: replaces the day's end copy with dataFile as it is
    // now, unless the clock went back (ClockWentBack): then a timed end copy of its own
    // is made and the day's copies stay. False with the reason in error (the previous
    // end copy then stays).
    static bool RunAtEnd(const std::string& dataFile, const std::string& today,
                         std::string* error);
    // Keeps dataFile as it is, damaged or not, before a restore replaces it; `time` is
    // "HHMMSS". made receives the copy's path. False with the reason in error.
    static bool SaveBeforeRestore(const std::string& dataFile, const std::string& today,
                                  const std::string& time, std::string* made,
                                  std::string* error);

    // One copy in the backup folder.
    struct Entry {
        std::string path;
        BackupName name;
        std::string madeAt;              // "YYYY-MM-DD HH:MM", from the file's time
        DataFileCheck::Contents contents; // counted when listed
    };
    // The copies of dataFile, newest first, with what each holds.
    static std::vector<Entry> List(const std::string& dataFile, const std::string& today);
    // The path of the newest copy that passes quick_check, or empty when there is none.
    static std::string NewestGood(const std::string& dataFile, const std::string& today);

    // Removes what copies killed half-way left in the backup folder ("….db.part" and its
    // journal, a restore's scratch). At the start, before any copy is made.
    static void RemoveLeftovers(const std::string& dataFile);

    // The backup folder for dataFile ("<folder of dataFile>/backup").
    static std::string FolderFor(const std::string& dataFile);
    // The local time now as "HHMMSS".
    static std::string TimeNow();

private:
    struct Found {
        std::string path;
        BackupName name;
        long long modified = 0; // nanoseconds since the epoch
    };
    // The copies in folder, oldest first.
    static std::vector<Found> Scan(const std::string& folder, const std::string& today);
    // True when the clock is behind the copies: copy was written after now, or a copy
    // is dated after today.
    static bool ClockWentBack(const std::string& folder, const std::string& today, const std::string& copy);
    static bool CheckedCopy(const std::string& dataFile, const std::string& today,
                            const std::string& target, std::string* error);
    // stop (may be null): the copy goes in steps that end when it is set, and the copy
    // is checked before it takes its name.
    static bool Copy(const std::string& from, const std::string& to, std::string* error,
                     const std::atomic<bool>* stop = nullptr);
    // Deletes the copies beyond the newest kKeep days, but never justMade nor the
    // newest copy that passes quick_check (justMadeIsGood: it was made of a good file).
    static void Prune(const std::string& folder, const std::string& today,
                      const std::string& justMade, bool justMadeIsGood);
};
