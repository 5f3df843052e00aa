#include "platform/columnlist/CLVListFilter.h"

#include <algorithm>
#include <cstring>
#include <thread>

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
    Fold(row, &fBytes, &start, &texts);
    fRows.push_back(row);
    fStarts.push_back(start);
    fTexts.push_back(texts);
    return slot;
}

void CLVListFilter::AddRows(const std::vector<CLVListItem*>& rows)
{
    // Small lists fold on this thread; large ones in a few parts side by side.
    constexpr size_t kRowsPerPart = 50000;
    const size_t parts = std::min<size_t>(
        std::max<size_t>(1, std::min<size_t>(std::thread::hardware_concurrency(), 8)),
        (rows.size() + kRowsPerPart - 1) / kRowsPerPart);
    if (parts <= 1) {
        for (CLVListItem* row : rows)
            Slot(row);
        return;
    }
    struct Part {
        std::string bytes;
        std::vector<uint32> starts, texts;
    };
    std::vector<Part> made(parts);
    const size_t each = (rows.size() + parts - 1) / parts;
    std::vector<std::thread> workers;
    for (size_t part = 0; part < parts; part++) {
        workers.emplace_back([this, &rows, &made, part, each] {
            Part& into = made[part];
            const size_t end = std::min(rows.size(), (part + 1) * each);
            for (size_t i = part * each; i < end; i++) {
                uint32 start = 0, texts = 0;
                Fold(rows[i], &into.bytes, &start, &texts);
                into.starts.push_back(start);
                into.texts.push_back(texts);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    size_t total = fBytes.size();
    for (const Part& part : made)
        total += part.bytes.size();
    fBytes.reserve(total);
    for (std::vector<uint32>* slots : {&fStarts, &fTexts})
        slots->reserve(fRows.size() + rows.size());
    fRows.reserve(fRows.size() + rows.size());
    fMatch.reserve(fRows.size() + rows.size());
    size_t next = 0;
    for (Part& part : made) {
        const uint32 base = static_cast<uint32>(fBytes.size());
        fBytes.append(part.bytes);
        for (size_t i = 0; i < part.starts.size(); i++, next++) {
            CLVListItem* row = rows[next];
            row->fFilterSlot = static_cast<uint32>(fRows.size());
            fRows.push_back(row);
            fStarts.push_back(base + part.starts[i]);
            fTexts.push_back(base + part.texts[i]);
            fMatch.push_back(MatchesNow(row->fFilterSlot) ? 1 : 0);
        }
    }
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
