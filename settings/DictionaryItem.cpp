/*
 * Puts a row's texts into its list columns: the id is set once at construction, while the name and
 * value can be replaced later.
 */
#include "settings/DictionaryItem.h"

namespace {
constexpr float kRowHeight = 16.0f;
} // namespace

DictionaryItem::DictionaryItem(const char* id, const char* name, const char* value)
    : CLVEasyItem(0, false, false, kRowHeight)
{
    SetColumnContent(kIdColumn, id);
    SetTexts(name, value);
}

DictionaryItem::~DictionaryItem() = default;

void DictionaryItem::SetTexts(const char* name, const char* value)
{
    SetColumnContent(kNameColumn, name);
    SetColumnContent(kValueColumn, value, true, true);
}
