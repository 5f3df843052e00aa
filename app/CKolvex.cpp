#include "app/CKolvex.h"

#include "app/CMainWindow.h"
#include "platform/app/BMessage.h"

CKolvex::CKolvex() : BApplication("application/x-vnd.open.kolvex")
{
    // Handled once the loop runs.
    PostMessage(kMsgStartup);
}

CKolvex::~CKolvex() = default;

void CKolvex::MessageReceived(BMessage* message)
{
    if (message->what == kMsgStartup)
        (new CMainWindow())->Show();
    else
        BApplication::MessageReceived(message);
}

bool CKolvex::QuitRequested()
{
    BApplication::QuitRequested();
    return true;
}
