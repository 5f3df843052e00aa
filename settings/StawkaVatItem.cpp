/*
 * Hands the rate to DictionaryItem as its third text, unchanged.
 */
#include "settings/StawkaVatItem.h"

StawkaVatItem::StawkaVatItem(const char* id, const char* name, const char* rate)
    : DictionaryItem(id, name, rate)
{
}

StawkaVatItem::~StawkaVatItem() = default;
