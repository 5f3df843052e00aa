#include "clients/ClientItem.h"

namespace {
constexpr float kRowHeight = 16.0f;
} // namespace

ClientItem::ClientItem(uint32 level, const char* symbol, const char* firma,
                       const char* miasto, const char* nip, const char* id)
    : CLVEasyItem(level, false, false, kRowHeight)
{
    SetColumnContent(1, id);
    SetColumnContent(2, symbol);
    SetColumnContent(3, firma);
    SetColumnContent(4, miasto);
    SetColumnContent(5, nip);
}

ClientItem::~ClientItem() = default;
