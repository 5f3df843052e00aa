#pragma once
#include <string>

#include "app/WindowSlot.h"
#include "platform/app/SupportDefs.h"

class BMessage;
class BWindow;
class CDocumentView;

// Invoicing while KSeF cannot be reached: "Wystaw offline..." for the selected invoice
// (refused, and said, when it cannot be issued offline or no Offline certificate is held),
// the news of an invoice issued, and what the status line says of the ones waiting.
class OfflineCommands {
public:
    OfflineCommands(BWindow* mainWindow, CDocumentView* view) : fMain(mainWindow), fView(view) {}

    // Handles "Wystaw offline..." and its window's news; false for other codes.
    bool Handle(BMessage* message);
    // Opens "Wystaw offline" for invoice id, or says why it cannot be issued offline.
    void Offer(int64 id);
    // How many offline invoices wait for KSeF and by when, for the status line; empty when
    // none wait. late: one is past its deadline.
    std::string StatusNote(bool* late) const;

private:
    BWindow* fMain;
    CDocumentView* fView;
    WindowSlot fWindow{"wystawofflinedraw"};
};
