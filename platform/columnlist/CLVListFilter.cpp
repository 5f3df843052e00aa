#include "platform/columnlist/CLVListFilter.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/CLVTextFold.h"

namespace {
// Between the folded texts of two columns: no query spans it.
constexpr char kColumnBreak = '\x1f';

// Runs work(slice) for slices 0..slices-1, each on a thread of its own, and waits for them.
template <typename Work>
void InSlices(size_t slices, const Work& work)
{
    std::vector<std::thread> workers;
    workers.reserve(slices);
    for (size_t slice = 0; slice < slices; slice++)
        workers.emplace_back([&work, slice] { work(slice); });
    for (std::thread& worker : workers)
        worker.join();
}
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

void CLVListFilter::Fold(const CLVListItem* row, std::string* bytes, uint32* start,
                         uint32* texts) const
{
    *start = static_cast<uint32>(bytes->size());
    if (fPrefixColumn >= 0)
        bytes->append(row->ColumnText(fPrefixColumn));
    bytes->push_back('\0');
    *texts = static_cast<uint32>(bytes->size());
    for (size_t i = 0; i < fColumns.size(); i++) {
        if (i > 0)
            bytes->push_back(kColumnBreak);
        CLVTextFold::Append(row->ColumnText(fColumns[i]), bytes);
    }
    bytes->push_back('\0');
}

uint32 CLVListFilter::Make(CLVListItem* row)
{
    const uint32 slot = static_cast<uint32>(fRows.size());
    uint32 start = 0, texts = 0;
    fScratch.clear();
    Fold(row, &fScratch, &start, &texts);
    const uint32 at = static_cast<uint32>(fBytes.size());
    fBytes.insert(fBytes.end(), fScratch.begin(), fScratch.end());
    fRows.push_back(row);
    fStarts.push_back(at + start);
    fTexts.push_back(at + texts);
    return slot;
}

void CLVListFilter::AddRows(const std::vector<CLVListItem*>& rows)
{
    // Small lists fold on this thread; large ones in a few slices side by side, each slice
    // doing all of its rows' work (their entries, their places, the rows' slots, the
    // copy into the one buffer), so that this thread only adds up the slices' sizes.
    constexpr size_t kRowsPerSlice = 50000;
    const size_t slices = std::min<size_t>(
        std::max<size_t>(1, std::min<size_t>(std::thread::hardware_concurrency(), 8)),
        (rows.size() + kRowsPerSlice - 1) / kRowsPerSlice);
    if (slices <= 1) {
        for (CLVListItem* row : rows)
            Slot(row);
        return;
    }
    const size_t first = fRows.size();
    const size_t total = first + rows.size();
    fRows.resize(total);
    fStarts.resize(total);
    fTexts.resize(total);
    fMatch.resize(total);
    const size_t each = (rows.size() + slices - 1) / slices;
    std::vector<std::string> made(slices);
    InSlices(slices, [this, &rows, &made, first, each](size_t slice) {
        std::string& bytes = made[slice];
        const size_t end = std::min(rows.size(), (slice + 1) * each);
        for (size_t i = slice * each; i < end; i++) {
            const uint32 slot = static_cast<uint32>(first + i);
            Fold(rows[i], &bytes, &fStarts[slot], &fTexts[slot]);
            fRows[slot] = rows[i];
            rows[i]->fFilterSlot = slot;
        }
    });
    std::vector<size_t> base(slices);
    size_t size = fBytes.size();
    for (size_t slice = 0; slice < slices; slice++) {
        base[slice] = size;
        size += made[slice].size();
    }
    fBytes.resize(size); // not zeroed: the slices write it, their pages met side by side
    InSlices(slices, [this, &rows, &made, &base, first, each](size_t slice) {
        std::memcpy(fBytes.data() + base[slice], made[slice].data(), made[slice].size());
        std::string().swap(made[slice]);
        const uint32 shift = static_cast<uint32>(base[slice]);
        const size_t end = first + std::min(rows.size(), (slice + 1) * each);
        for (size_t slot = first + slice * each; slot < end; slot++) {
            fStarts[slot] += shift;
            fTexts[slot] += shift;
            fMatch[slot] = MatchesNow(static_cast<uint32>(slot)) ? 1 : 0;
        }
    });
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
        size_t entry = 0; // the entry of the latest hit: hits come in buffer order
        while (from < size) {
            const void* hit = memmem(bytes + from, size - from, fQuery.data(), fQuery.size());
            if (hit == nullptr)
                break;
            const uint32 at = static_cast<uint32>(static_cast<const char*>(hit) - bytes);
            while (entry + 1 < count && fStarts[entry + 1] <= at)
                entry++;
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
