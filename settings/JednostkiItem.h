#pragma once
#include "settings/DictionaryItem.h"

// One unit of measure of the unit window: id, name and symbol.
class JednostkiItem : public DictionaryItem {
public:
    JednostkiItem(const char* id, const char* name, const char* symbol);
    ~JednostkiItem() override;
};
