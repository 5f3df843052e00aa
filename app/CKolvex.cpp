#include "app/CKolvex.h"

#include <cstdlib>

#include "app/CMainWindow.h"
#include "app/DataSafety.h"
#include "platform/app/BMessage.h"
#include "store/DataMigration.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"

// Launches are single per data file: two copies with two files run side by side.
CKolvex::CKolvex() : BApplication("application/x-vnd.open.kolvex", dbSQL::DataFilePath())
{
    // The platform ends the process itself when the display goes away; the data file
    // is closed and the log written out then too.
    std::atexit(DataSafety::CloseForExit);
    // Handled once the loop runs.
    PostMessage(kMsgStartup);
}

CKolvex::~CKolvex() = default;

void CKolvex::MessageReceived(BMessage* message)
{
    if (message->what == kMsgStartup) {
        DataSafety::AtStart();
        DataSafety::SayUpdateFailure(DataMigration::RunAtStartup(dbSQL::DataFilePath(), GetDate()));
        (new CMainWindow())->Show();
    }
    else
        BApplication::MessageReceived(message);
}

bool CKolvex::QuitRequested()
{
    BApplication::QuitRequested();
    // Every window was asked to close, and none writes on closing: the file now holds
    // all the work the user stored.
    DataSafety::AtEnd();
    return true;
}
