// store_log_helper PATH COUNT: runs COUNT queries on the data file at PATH, which the
// statement log writes to standard output, and returns from main at once: the log test
// checks that every line reaches the file at a normal exit.
#include <cstdlib>

#include "store/dbSQL.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    dbSQL db(argv[1], dbSQL::kReadOnly);
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; i++)
        db.fetch_row("SELECT ile FROM dni WHERE id=" + std::to_string(i % 5 + 1));
    return db.IsOpen() ? 0 : 1;
}
