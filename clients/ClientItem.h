#pragma once
#include "platform/columnlist/CLVEasyItem.h"

class CLVTextArena;

// One client: id (hidden), symbol, firma, miasto and NIP in columns 1 to 5, left-aligned
// and truncated to the column; column 0 is the spacer.
class ClientItem : public CLVEasyItem {
public:
    // Null texts (NULL in the table) show as empty cells. arena: where the list's load
    // keeps its rows' texts (null: the row keeps its own).
    ClientItem(uint32 level, const char* symbol, const char* firma, const char* miasto,
               const char* nip, const char* id, CLVTextArena* arena = nullptr);
    ~ClientItem() override;
};
