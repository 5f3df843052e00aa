#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class dbSQL;

// Whether a file holds good data: it opens as a data file (every table there) and
// passes PRAGMA quick_check. Reads only; closing folds the file's -wal into it, as any
// connection's close does.
class DataFileCheck {
public:
    enum State {
        kNotOpened, // missing, not a database, or a table missing
        kDamaged,   // opens, but quick_check finds damage
        kGood,
        kStopped, // CheckOn only: interrupted before the check ended
    };

    // The state of path; problem (when given) receives why it is not good.
    static State Check(const std::string& path, std::string* problem = nullptr);
    // As Check, on a connection the caller opened (a read-only one, for a file the program
    // holds open): kStopped when dbSQL::Interrupt stopped it.
    static State CheckOn(dbSQL& db, std::string* problem);

    // How many records a data file holds; valid false when it cannot be read.
    struct Contents {
        bool valid = false;
        int64 invoices = 0;
        int64 clients = 0;
        int64 products = 0;
        int64 received = 0; // invoices received through KSeF, every environment
    };
    static Contents Count(const std::string& path);
};
