#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class DictionaryItem;

// Everything in which the two dictionary windows differ. The window itself (frame,
// title, layout, the order of every step) is the same for both.
struct DictionaryTraits {
    const char* viewName;         // background view, for the single-instance check
    const char* boxLabel;
    const char* valueColumnLabel; // list column 3
    // Statements: the list query gives id, name, second text; the others bind
    // (name, second text), (name, second text, id) and (id). Ids are bound as the
    // texts the hidden column holds.
    const char* listQuery;
    const char* insertStatement;
    const char* updateStatement;
    const char* deleteStatement;
    // Second field: name, label, the text whose width is the label room of both
    // fields, allowed characters ("" any) and byte limit.
    const char* valueFieldName;
    const char* valueFieldLabel;
    const char* labelWidthText;
    const char* valueAllowed;
    int32 valueMaxBytes;
    int32 nameMaxBytes;
    // Command codes of the list selection and the three buttons.
    uint32 selectionCode;
    uint32 addCode;
    uint32 deleteCode;
    uint32 changeCode;
    // The VAT rule: rows named by a whole number show "%" after both texts, and
    // every "%" is taken out of what is written.
    bool percentRule;
    // Makes one list row of the window's own row class.
    DictionaryItem* (*makeItem)(const char* id, const char* name, const char* value);
    // What the second field may hold, or null for any text: true and the text as it is
    // stored, or false and why it is refused.
    bool (*checkValue)(const std::string& typed, std::string* stored, std::string* why);
};
