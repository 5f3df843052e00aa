#pragma once
#include <string>

struct sqlite3;

// Brings the program's own additions to a data file up to date, keyed on PRAGMA
// user_version: each step of store/migrations/MigrationSteps brings one version (1, the
// KSeF register; 2, the basis of the VAT exemption; 4, the KSeF certificates; ...). All pending steps run in one
// transaction, so a file
// is either at the new version or as it was. The eight tables of the data file are never
// altered: a file without the additions still opens, and older copies of the program
// keep working on a migrated one.
class DataMigration {
public:
    // The version the last step brings a file to.
    static int Latest();

    // Runs the pending steps on an open connection (new files: DataFileMaker). True when
    // the file is at Latest() or newer afterwards; false with the engine's text otherwise,
    // the file left as it was.
    static bool Apply(sqlite3* db, std::string* error);

    // For an existing data file: when a step is pending, first makes sure the day's backup
    // exists (DataBackup; `today` is "YYYY-MM-DD"), then applies. A failed backup stops
    // the migration. True when nothing was pending or the steps were applied.
    static bool Run(const std::string& dataFile, const std::string& today, std::string* error);

    // Run() at the program's start, after the file's check and the day's copy: a failure
    // is said on standard error (in Polish) and returned, for the program to say it; it
    // never keeps the program from starting (the file then works as before, without
    // the register). A missing file, or one the check found damaged (opened read-only),
    // is left alone. Empty when nothing failed.
    static std::string RunAtStartup(const std::string& dataFile, const std::string& today);

    // True unless the data file opens at Latest() or newer: a step is pending, or its
    // version cannot be read or is one no program writes (RunAtStartup says which).
    static bool Pending(const std::string& dataFile);

    // The file's user_version, or -1 when it cannot be read; a negative one (which no
    // program writes) as it is.
    static int Version(sqlite3* db);
};
