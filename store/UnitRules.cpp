#include "store/UnitRules.h"

#include <algorithm>
#include <cstdlib>

#include "store/dbSQL.h"

int32 UnitFieldBytes(dbSQL& db)
{
    constexpr int32 kShortest = 4; // the unit fields' width as they were drawn
    const dbResult result = db.fetch_row("SELECT max(length(CAST(jednostka AS BLOB))) FROM JednostkiMiary");
    const char* longest = result.Cell(1, 0);
    return std::max(kShortest, longest ? int32(std::strtol(longest, nullptr, 10)) : 0);
}
