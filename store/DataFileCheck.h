#pragma once
#include <atomic>
#include <string>

#include "platform/app/SupportDefs.h"

// Whether a file holds good data: it opens as a data file (every table there) and
// passes PRAGMA quick_check. Reads only; closing folds the file's -wal into it, as any
// connection's close does.
class DataFileCheck {
public:
    enum State {
        kNotOpened, // missing, not a database, or a table missing
        kDamaged,   // opens, but quick_check finds damage
        kGood,
        kStopped, // CheckOpenFile only: asked to stop before the check ended
    };

    // The state of path; problem (when given) receives why it is not good.
    static State Check(const std::string& path, std::string* problem = nullptr);
    // As Check, on a read-only connection of its own, for a file the program holds open (so
    // nothing is left beside it): kStopped as soon as *stop is set (from any thread).
    static State CheckOpenFile(const std::string& path, const std::atomic<bool>* stop,
                               std::string* problem);

    // How many records a data file holds; valid false when it cannot be read.
    struct Contents {
        bool valid = false;
        int64 invoices = 0;
        int64 clients = 0;
        int64 products = 0;
    };
    static Contents Count(const std::string& path);
};
