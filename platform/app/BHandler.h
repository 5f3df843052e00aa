#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class BLooper;
class BMessage;

// Something that receives messages from a looper.
class BHandler {
public:
    explicit BHandler(const char* name = nullptr);
    virtual ~BHandler();

    // Called for every message addressed to this handler. The default passes
    // unknown codes to the next handler (none: the message is dropped).
    virtual void MessageReceived(BMessage* message);

    BLooper* Looper() const { return fLooper; }
    const char* Name() const { return fName.c_str(); }
    void SetName(const char* name);

    // Locks this handler's looper; false when it has none.
    bool LockLooper();
    void UnlockLooper();

private:
    friend class BLooper;
    friend class BView;
    friend class LooperQueue;
    std::string fName;
    BLooper* fLooper = nullptr;
};
