#include "platform/columnlist/CLVListFilter.h"

#include <algorithm>
#include <cstring>

#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/CLVTextFold.h"

namespace {
// Between the folded texts of two columns: no query spans it.
constexpr char kColumnBreak = '\x1f';
} // namespace

CLVListFilter::CLVListFilter(std::vector<int32> textColumns, int32 prefixColumn)
    : fColumns(std::move(textColumns)), fPrefixColumn(prefixColumn)
{
}

uint32 CLVListFilter::Slot(CLVListItem* row)
{
    const uint32 slot = row->fFilterSlot;
    if (slot < fRows.size() && fRows[slot] == row)
        return slot;
    return Refold(row);
}

uint32 CLVListFilter::Refold(CLVListItem* row)
{
    const uint32 slot = Make(row);
    row->fFilterSlot = slot;
    fMatch.push_back(MatchesNow(slot) ? 1 : 0);
    return slot;
}

uint32 CLVListFilter::Make(CLVListItem* row)
{
    const uint32 slot = static_cast<uint32>(fRows.size());
    fRows.push_back(row);
    fStarts.push_back(static_cast<uint32>(fBytes.size()));
    if (fPrefixColumn >= 0)
        fBytes.append(row->ColumnText(fPrefixColumn));
    fBytes.push_back('\0');
    fTexts.push_back(static_cast<uint32>(fBytes.size()));
    for (size_t i = 0; i < fColumns.size(); i++) {
        if (i > 0)
            fBytes.push_back(kColumnBreak);
        CLVTextFold::Append(row->ColumnText(fColumns[i]), &fBytes);
    }
    fBytes.push_back('\0');
    return slot;
}

bool CLVListFilter::MatchesNow(uint32 slot) const
{
    const char* entry = fBytes.data() + fStarts[slot];
    if (!fPrefix.empty() && std::strncmp(entry, fPrefix.c_str(), fPrefix.size()) != 0)
        return false;
    return fQuery.empty() || std::strstr(fBytes.data() + fTexts[slot], fQuery.c_str()) != nullptr;
}

void CLVListFilter::Search(const char* query, const char* prefix)
{
    fQuery = CLVTextFold::Fold(query != nullptr ? query : "");
    fPrefix = prefix != nullptr ? prefix : "";
    const size_t count = fRows.size();
    if (fQuery.empty()) {
        fMatch.assign(count, 1);
    } else {
        // One pass of the query over the whole buffer; each hit marks its entry.
        fMatch.assign(count, 0);
        const char* bytes = fBytes.data();
        const size_t size = fBytes.size();
        size_t from = 0;
        while (from < size) {
            const void* hit = memmem(bytes + from, size - from, fQuery.data(), fQuery.size());
            if (hit == nullptr)
                break;
            const uint32 at = static_cast<uint32>(static_cast<const char*>(hit) - bytes);
            const size_t entry = static_cast<size_t>(
                std::upper_bound(fStarts.begin(), fStarts.end(), at) - fStarts.begin() - 1);
            if (at < fTexts[entry]) {
                from = at + 1; // in the prefix column's text, which is not searched
                continue;
            }
            fMatch[entry] = 1;
            from = entry + 1 < count ? fStarts[entry + 1] : size;
        }
    }
    if (fPrefix.empty())
        return;
    for (size_t slot = 0; slot < count; slot++) {
        if (fMatch[slot] != 0 &&
            std::strncmp(fBytes.data() + fStarts[slot], fPrefix.c_str(), fPrefix.size()) != 0)
            fMatch[slot] = 0;
    }
}
