#pragma once
#include "platform/app/BApplication.h"

enum : uint32 {
    kMsgStartup = 'ibok', // posted to itself at construction: create the main window
    kMsgStartChecking = 'ibck', // posted once the main window is made: check the data file
};

// The application object: starts the main window once the loop runs and always
// agrees to quit.
class CKolvex : public BApplication {
public:
    CKolvex();
    ~CKolvex() override;

    void MessageReceived(BMessage* message) override;
    // Asks every window to close, then agrees whatever they answered.
    bool QuitRequested() override;
};
