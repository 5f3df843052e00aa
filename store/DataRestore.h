#pragma once
#include <string>

#include "store/DataFileCheck.h"

// Puts a backup copy back into the data file while the program has it open: through
// SQLite's backup API into the file itself, so the engine takes care of its -wal and
// every other connection sees the restored data. The data as it was is first kept as
// a copy of its own ("przed przywróceniem"); nothing is changed when that fails.
class DataRestore {
public:
    struct Result {
        DataFileCheck::Contents restored; // what the data file holds now
        std::string keptAs;               // the copy of the data as it was
        // Empty, or why the invoices received since the copy could not be put back (they
        // are in keptAs).
        std::string receivedProblem;
    };

    // Restores copy (which must pass quick_check) into dataFile. today "YYYY-MM-DD"
    // and time "HHMMSS" name the copy kept. False with the reason in error; dataFile
    // is then as it was. The invoices received through KSeF since the copy was made are
    // put back into the restored data (ReceivedRegister::CarryOver).
    static bool Restore(const std::string& dataFile, const std::string& copy,
                        const std::string& today, const std::string& time, Result* result,
                        std::string* error);

private:
    static bool CopyInto(const std::string& copy, const std::string& dataFile,
                         std::string* error);
};
