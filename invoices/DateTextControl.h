#pragma once
#include "platform/interface/BTextControl.h"

// A date field of the invoice editor. When the user commits it (Enter, or leaving it after
// a change), a date typed as Poles write it ("22.12.2026", "22-12-2026") is rewritten in
// the stored form "2026-12-22" before the field's message goes out.
class DateTextControl : public BTextControl {
public:
    using BTextControl::BTextControl;

    status_t Invoke(BMessage* message = nullptr) override;
    // Rewrites the text in the stored form when it names a day that exists.
    void Normalize();
};
