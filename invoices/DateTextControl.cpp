#include "invoices/DateTextControl.h"

#include <string>

#include "store/DateRules.h"

status_t DateTextControl::Invoke(BMessage* message)
{
    if (message == nullptr) // the commit; a modification message comes with its own
        Normalize();
    return BTextControl::Invoke(message);
}

void DateTextControl::Normalize()
{
    const std::string typed = Text();
    const std::string stored = NormalizeTypedDate(typed);
    if (stored != typed)
        SetText(stored.c_str());
}
