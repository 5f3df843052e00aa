#pragma once
#include <string>

#include "store/DataFileCheck.h"
#include "store/RegisterCarry.h"

// Puts a backup copy back into the data file while the program has it open: through
// SQLite's backup API into the file itself, so the engine takes care of its -wal and
// every other connection sees the restored data. The data as it was is first kept as
// a copy of its own ("przed przywróceniem"); nothing is changed when that fails.
//
// The KSeF register never goes back with a copy: today's register and every invoice
// final in production (with its lines) are carried into the restored data
// (RegisterCarry), in a scratch file beside the copies, before anything touches the data
// file. No restore runs while a sender holds the data file (SenderLock), and none starts
// while a restore runs.
class DataRestore {
public:
    struct Result {
        DataFileCheck::Contents restored; // what the data file holds now
        std::string keptAs;               // the copy of the data as it was
        RegisterCarry::Kept kept;         // what came over from today's file
        // Empty, or why the invoices received since the copy could not be put back (they
        // are in keptAs).
        std::string receivedProblem;
    };

    // What restoring copy would do, for the question asked first.
    struct Preview {
        DataFileCheck::Contents copy; // what the copy holds
        RegisterCarry::Kept kept;     // what today's file keeps
        int copyVersion = 0;          // the copy's PRAGMA user_version
    };
    // False with a Polish reason when copy cannot be restored at all (damaged, not a
    // data file, an impossible version).
    static bool Look(const std::string& dataFile, const std::string& copy, Preview* preview,
                     std::string* error);

    // Restores copy (which must pass quick_check) into dataFile. today "YYYY-MM-DD"
    // and time "HHMMSS" name the copy kept. False with the reason in Polish in error;
    // dataFile is then as it was. The invoices received through KSeF since the copy was
    // made are put back into the restored data (ReceivedRegister::CarryOver).
    static bool Restore(const std::string& dataFile, const std::string& copy,
                        const std::string& today, const std::string& time, Result* result,
                        std::string* error);

    // "Trwa wysyłanie faktur do KSeF…": why no restore starts while a sender runs.
    static const char* const kSending;

private:
    static bool MakeScratch(const std::string& copy, const std::string& dataFile, const std::string& scratch,
                            RegisterCarry::Kept* kept, std::string* error);
    static bool CopyInto(const std::string& copy, const std::string& dataFile,
                         std::string* error);
};
