#pragma once
#include <string>

#include "app/WindowSlot.h"
#include "platform/app/SupportDefs.h"

class BMessage;
struct KsefCredential;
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
    // "Korekta techniczna": an offline invoice KSeF refused for a technical reason opens for
    // change (its editor); once saved (or asked again) it is frozen anew with the Offline
    // certificate, the refused file kept, and goes with the next sending.
    void Correct(int64 id, bool saved);
    // How many offline invoices wait for KSeF and by when, for the status line; empty when
    // none wait. late: one is past its deadline.
    std::string StatusNote(bool* late) const;

private:
    // The selected invoice's id, or "id" of message; 0 (said) when there is none.
    int64 Chosen(BMessage* message, const char* what) const;
    // Opens the Offline certificate's key; false when it is asked for first (then message
    // comes again) or cannot be opened (said).
    bool OpenKey(BMessage* again, KsefCredential* credential);
    void FreezeCorrection(int64 id, bool saved);

    BWindow* fMain;
    CDocumentView* fView;
    WindowSlot fWindow{"wystawofflinedraw"};
};
