#pragma once
#include <cstddef>
#include <string>

#include "platform/app/SupportDefs.h"

// One value bound to a "?" of a statement: a text, a whole number or NULL.
// Every user value reaches the database this way, never inside the statement text.
class dbValue {
public:
    enum Kind { kNull, kText, kInteger };

    dbValue(std::nullptr_t) : fKind(kNull) {}
    // A null pointer binds NULL.
    dbValue(const char* text) : fKind(text ? kText : kNull), fText(text ? text : "") {}
    dbValue(const std::string& text) : fKind(kText), fText(text) {}
    dbValue(int32 number) : fKind(kInteger), fInteger(number) {}
    dbValue(int64 number) : fKind(kInteger), fInteger(number) {}

    Kind GetKind() const { return fKind; }
    const std::string& Text() const { return fText; }
    int64 Integer() const { return fInteger; }

private:
    Kind fKind;
    std::string fText;
    int64 fInteger = 0;
};
