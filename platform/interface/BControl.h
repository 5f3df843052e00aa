#pragma once
#include <memory>
#include <string>

#include "platform/app/BMessage.h"
#include "platform/interface/BView.h"

// A view that posts its message to a target when invoked.
class BControl : public BView {
public:
    // Takes ownership of message (may be null: invoking then posts nothing).
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);
    virtual ~BControl();

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    virtual void SetValue(int32 value);
    int32 Value() const { return fValue; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }

    void SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage.get(); }
    uint32 Command() const { return fMessage ? fMessage->what : 0; }
    // Where Invoke posts; null (the default) means the control's window.
    void SetTarget(BHandler* target) { fTarget = target; }
    BHandler* Target() const { return fTarget; }
    // Posts a copy of the message (or of message) to the target's looper.
    virtual status_t Invoke(BMessage* message = nullptr);

protected:
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags, QWidget* peer);

private:
    std::string fLabel;
    int32 fValue = 0;
    bool fEnabled = true;
    std::unique_ptr<BMessage> fMessage;
    BHandler* fTarget = nullptr;
};
