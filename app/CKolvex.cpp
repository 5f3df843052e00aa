#include "app/CKolvex.h"

#include <cstdio>
#include <string>

#include "app/CMainWindow.h"
#include "platform/app/BMessage.h"
#include "store/DataBackup.h"
#include "store/DataMigration.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"

namespace {

// The day's copy of the data file, before anything can change it. A backup that
// fails is said on standard error and never keeps the program from starting.
void BackUpDataFile()
{
    std::string error;
    if (!DataBackup::RunOncePerDay(dbSQL::DataFilePath(), GetDate(), &error))
        std::fprintf(stderr, "Backup failed: %s\n", error.c_str());
}

} // namespace

CKolvex::CKolvex() : BApplication("application/x-vnd.open.kolvex")
{
    // Handled once the loop runs.
    PostMessage(kMsgStartup);
}

CKolvex::~CKolvex() = default;

void CKolvex::MessageReceived(BMessage* message)
{
    if (message->what == kMsgStartup) {
        BackUpDataFile();
        DataMigration::RunAtStartup(dbSQL::DataFilePath(), GetDate());
        (new CMainWindow())->Show();
    }
    else
        BApplication::MessageReceived(message);
}

bool CKolvex::QuitRequested()
{
    BApplication::QuitRequested();
    return true;
}
