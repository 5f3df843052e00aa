#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

struct sqlite3;

// What a restore keeps from today's data file, whatever the copy holds: the KSeF
// register, every row of every environment with its XML and UPO, and each invoice final
// in production with its lines, under its own id (the copy's version of that invoice is
// an earlier state of it). The ids the file has given stay given, so no new invoice
// takes an id the register knows. A copy's final row that today's file lacks stays too.
class RegisterCarry {
public:
    struct Kept {
        bool readable = true;  // false: today's file could not be read, nothing carried
        int64 records = 0;     // register rows carried over
        int64 accepted = 0;    // invoices accepted in production
        int64 sent = 0;        // invoices sent to production, KSeF's answer still to come
        int64 returned = 0;    // of the final ones, how many the copy lacks
    };

    // Counts what carrying today's file into the copy would keep (for the question
    // asked before a restore). Reads only.
    static Kept Look(const std::string& todayFile, const std::string& copy);
    // Carries today's file into the open database db (a scratch made from the copy and
    // brought up to date), in one transaction. The triggers that keep final invoices
    // final are lifted for its length and put back as they were. False with the reason
    // (db then as it was); a today's file that cannot be read gives kept->readable false.
    static bool Into(sqlite3* db, const std::string& todayFile, Kept* kept, std::string* error);
};
