/*
 * Passes id, name and symbol straight to DictionaryItem and adds no state.
 */
#include "settings/JednostkiItem.h"

JednostkiItem::JednostkiItem(const char* id, const char* name, const char* symbol)
    : DictionaryItem(id, name, symbol)
{
}

JednostkiItem::~JednostkiItem() = default;
