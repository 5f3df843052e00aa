#pragma once
#include "settings/DictionaryItem.h"

// One VAT rate of the VAT-rate window: id, name and rate as the list shows them.
class StawkaVatItem : public DictionaryItem {
public:
    StawkaVatItem(const char* id, const char* name, const char* rate);
    ~StawkaVatItem() override;
};
