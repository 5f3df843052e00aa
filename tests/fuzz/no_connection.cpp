// The date rules share their file with GetIleDni, the one rule that asks the database.
// The fuzz target never calls it; this stands in for the connection so that the rules
// link without SQLite and the kit, and stops loudly if it is ever reached.
#include <cstdlib>

#include "store/dbSQL.h"

dbResult dbSQL::fetch_row(const std::string& /*statement*/)
{
    std::abort();
}
