#pragma once
#include <string>

#include "platform/app/SupportDefs.h"
#include "platform/interface/BRect.h"

class BLooper;
class BWindow;
class CClientView;
class CDocumentView;
class CProductView;

// How the main window makes the windows it opens. Each function returns the new
// window; the main window remembers it for the check that keeps a kind single.
namespace WindowFactories {

// Editors, not yet shown: a null id opens an empty editor for a new record.
BWindow* NewClientEditor(BRect mainFrame, CClientView* view, const char* id);
BWindow* NewDocumentEditor(BRect mainFrame, CDocumentView* view, const char* id);
// A new invoice filled from the stored invoice `from` ("Kopiuj dokument").
BWindow* NewDocumentCopy(BRect mainFrame, CDocumentView* view, const char* from);
BWindow* NewProductEditor(BRect mainFrame, CProductView* view, const char* id);
// "Faktura korygująca", not yet shown: a new correction of the document `chosen`, or the
// stored correction `id` (the invoice editor's counterpart for corrections).
BWindow* NewCorrection(BRect mainFrame, CDocumentView* view, int64 chosen);
BWindow* StoredCorrection(BRect mainFrame, CDocumentView* view, int64 id);
// The print choice for an invoice id, not yet shown; it tells mainWindow where each
// print went.
BWindow* PrintChoice(BRect mainFrame, int64 id, BLooper* mainWindow);
// The settings windows, created and shown with the main frame.
BWindow* CompanyData(BRect mainFrame);
BWindow* VatRates(BRect mainFrame);
BWindow* Units(BRect mainFrame);
// The restore window, created and shown; it tells mainWindow when it restored.
BWindow* Backups(BRect mainFrame, BLooper* mainWindow);
// "Ustawienia KSeF", created and shown; it tells mainWindow when it saved.
BWindow* KsefSettings(BRect mainFrame, BLooper* mainWindow);
// The sending window for environment, created and shown.
BWindow* KsefSending(BRect mainFrame, const std::string& environment);

} // namespace WindowFactories
