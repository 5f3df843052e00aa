#include "app/CKolvex.h"

#include <cstdlib>

#include "app/CMainWindow.h"
#include "app/DataCheckRun.h"
#include "app/DataSafety.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "store/DataFileGate.h"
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
    switch (message->what) {
    case kMsgStartup: {
        const std::string dataFile = dbSQL::DataFilePath();
        // A file to be updated is checked and copied before the update, and the update
        // comes before the window reads the file. Otherwise the window needs no read of the
        // whole file: the check and the copy follow it.
        const bool update = DataMigration::Pending(dataFile);
        if (update) {
            DataSafety::AtStart();
            DataSafety::SayUpdateFailure(DataMigration::RunAtStartup(dataFile, GetDate()));
        } else {
            // Writes wait from here; the check starts once the window has shown.
            DataFileGate::Hold();
            PostMessage(kMsgStartChecking);
        }
        (new CMainWindow())->Show();
        break;
    }
    case kMsgStartChecking:
        DataSafety::StartChecking(BMessenger(this));
        break;
    case kMsgDataChecked:
        DataSafety::Checked(message);
        break;
    default:
        BApplication::MessageReceived(message);
        break;
    }
}

bool CKolvex::QuitRequested()
{
    DataSafety::StopChecking();
    BApplication::QuitRequested();
    // Every window was asked to close, and none writes on closing: the file now holds
    // all the work the user stored.
    DataSafety::AtEnd();
    return true;
}
