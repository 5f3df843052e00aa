// Saves invoices through the invoice editor, one after another, until it is killed: the
// process the kill test ends with SIGKILL at random moments.
//
//   reliability_kill_saver DATAFILE LOGFILE          save generations 1, 2, 3, ...
//   reliability_kill_saver DATAFILE LOGFILE --seed   save generation 0 (invoice 1), quit
//
// LOGFILE gets "ready" once the editor can be built, "begin G" before save G and
// "saved G ID" after it returned; each line with one write(2), so it is in the file the
// moment the call returns, whenever the kill comes. When descriptor 3 is open (a pipe
// from the test), every line goes there too, so that the test can aim its kill.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "invoices/CDocumentView.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BWindow.h"
#include "store/dbSQL.h"
#include "tests/reliability/tools/KillSaverInvoice.h"

namespace
{

enum : uint32 { kMsgNextSave = 'nxts' };

const int kNoticeFd = 3;
// Whether the test left descriptor 3 open for us (looked at before anything opens one).
bool sNotices = false;

const BRect kHostFrame(100, 50, 700, 550);

// Holds the invoice tab, as the main window does, and runs one save per message.
class SaverWindow : public BWindow
{
public:
    SaverWindow(int logFd, bool seedOnly)
        : BWindow(kHostFrame, "Kolvex - fakturowanie", B_TITLED_WINDOW, 0), fLog(logFd),
          fSeedOnly(seedOnly), fGeneration(seedOnly ? 0 : 1)
    {
        fView = new CDocumentView(Bounds());
        AddChild(fView);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kMsgNextSave) {
            BWindow::MessageReceived(message);
            return;
        }
        if (!Save(fGeneration)) {
            Log("failed " + std::to_string(fGeneration));
            be_app->PostMessage(B_QUIT_REQUESTED);
            return;
        }
        if (fSeedOnly) {
            be_app->PostMessage(B_QUIT_REQUESTED);
            return;
        }
        fGeneration++;
        PostMessage(kMsgNextSave);
    }

    void Log(const std::string& line)
    {
        const std::string text = line + "\n";
        if (write(fLog, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            std::abort();
        if (sNotices)
            (void)!write(kNoticeFd, text.data(), text.size());
    }

private:
    // Opens the editor as the main window does, writes the generation's header and lines
    // into its fields, and saves.
    bool Save(int generation)
    {
        const bool isNew = killsaver::IsNewInvoice(generation) || generation == 0;
        auto* editor = new NewDocumentWindow(Frame(), fView, isNew ? nullptr : "1");
        editor->Lock();
        Field(editor, "seria")->SetText(killsaver::kSeries);
        Field(editor, "miejsce")->SetText(killsaver::Place(generation).c_str());
        editor->GetNabywca(killsaver::kBuyer);
        editor->LineList()->MakeEmpty();
        for (int index = 0; index < killsaver::kLines; index++)
            AddLine(editor, killsaver::LineOf(generation, index));
        Log("begin " + std::to_string(generation));
        const bool saved = editor->SaveDocument();
        if (saved)
            Log("saved " + std::to_string(generation) + " " + editor->DocumentId());
        editor->Unlock();
        editor->PostMessage(B_QUIT_REQUESTED);
        return saved && editor->LineList()->CountItems() == killsaver::kLines;
    }

    static BTextControl* Field(BWindow* editor, const char* name)
    {
        auto* field = dynamic_cast<BTextControl*>(editor->FindView(name));
        if (field == nullptr) {
            std::fprintf(stderr, "the editor has no field %s\n", name);
            std::abort();
        }
        return field;
    }

    static void AddLine(NewDocumentWindow* editor, const killsaver::Line& line)
    {
        Field(editor, "nazwa_produktu")->SetText(line.name.c_str());
        Field(editor, "ilosc")->SetText(line.quantity.c_str());
        Field(editor, "netto")->SetText(line.unitPrice.c_str());
        Field(editor, "vat")->SetText(line.rate.c_str());
        Field(editor, "pkwiu")->SetText(line.pkwiu.c_str());
        Field(editor, "jm")->SetText(line.unit.c_str());
        if (!editor->AddPozycja()) {
            std::fprintf(stderr, "the editor refused the line %s\n", line.name.c_str());
            std::abort();
        }
    }

    int fLog;
    bool fSeedOnly;
    int fGeneration;
    CDocumentView* fView = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATAFILE LOGFILE [--seed]\n", argv[0]);
        return 2;
    }
    sNotices = fcntl(kNoticeFd, F_GETFD) != -1;
    const bool seedOnly = argc > 3 && std::strcmp(argv[3], "--seed") == 0;
    const int log = open(argv[2], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) {
        std::perror(argv[2]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dbSQL::SetDataFileForTests(argv[1]);
    BApplication app("application/x-vnd.kolvex-kill-saver");
    auto* host = new SaverWindow(log, seedOnly);
    host->Show();
    host->Log("ready");
    host->PostMessage(kMsgNextSave);
    app.Run();
    close(log);
    return 0;
}
