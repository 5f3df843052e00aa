#include "reports/ReportTable.h"

namespace {

// Whole złoty and grosze of an amount, with its sign; the thousands split by `group`.
std::string Written(int64_t grosze, const char* group)
{
    const bool negative = grosze < 0;
    // In unsigned arithmetic: the smallest int64 has no positive twin.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(grosze) : uint64_t(grosze);
    std::string whole = std::to_string(magnitude / 100);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); i++) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += group;
        grouped += whole[i];
    }
    const unsigned cents = unsigned(magnitude % 100);
    return (negative ? "-" : "") + grouped + "," + char('0' + cents / 10) + char('0' + cents % 10);
}

} // namespace

ReportCell ReportCell::Text(std::string text)
{
    ReportCell cell;
    cell.text = std::move(text);
    return cell;
}

ReportCell ReportCell::Amount(int64_t grosze)
{
    ReportCell cell;
    cell.amount = true;
    cell.grosze = grosze;
    return cell;
}

std::string ReportCell::CsvText() const
{
    return amount ? Written(grosze, "") : text;
}

std::string ReportCell::PageText() const
{
    // A no-break space: a sum is never broken over two lines.
    return amount ? Written(grosze, "\u00a0") : text;
}
