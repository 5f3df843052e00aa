/*
 * Builds the windows that the main window opens, so that the caller deals only with BWindow
 * pointers and needs none of the concrete window headers. The editors, corrections and print
 * choice come back unshown and the caller must show them, while the settings, backup and sending
 * windows are already on screen when returned. Nothing here keeps or deletes a window.
 */
#include "app/WindowFactories.h"

#include "app/CKopieZapasowe.h"
#include "clients/NewClientWindow.h"
#include "invoices/CWysylkaKsef.h"
#include "invoices/CorrectionWindow.h"
#include "invoices/NewDocumentWindow.h"
#include "printing/PrintWindow.h"
#include "products/NewProductWindow.h"
#include "settings/CJednostki.h"
#include "settings/CStawkiVat.h"
#include "settings/CUstawieniaKsef.h"
#include "settings/PreferencesFirma.h"

namespace WindowFactories {

BWindow* NewClientEditor(BRect mainFrame, CClientView* view, const char* id)
{
    return new NewClientWindow(mainFrame, view, id);
}

BWindow* NewDocumentEditor(BRect mainFrame, CDocumentView* view, const char* id)
{
    return new NewDocumentWindow(mainFrame, view, id);
}

BWindow* NewDocumentCopy(BRect mainFrame, CDocumentView* view, const char* from)
{
    // The null id makes this a new record, and the stored invoice only supplies its contents;
    // passing from as the id would open that invoice itself for editing.
    return new NewDocumentWindow(mainFrame, view, nullptr, from);
}

BWindow* NewProductEditor(BRect mainFrame, CProductView* view, const char* id)
{
    return new NewProductWindow(mainFrame, view, id);
}

BWindow* NewCorrection(BRect mainFrame, CDocumentView* view, int64 chosen)
{
    return CorrectionWindow::ForNew(mainFrame, view, chosen);
}

BWindow* StoredCorrection(BRect mainFrame, CDocumentView* view, int64 id)
{
    return CorrectionWindow::ForStored(mainFrame, view, id);
}

BWindow* PrintChoice(BRect mainFrame, int64 id, BLooper* mainWindow)
{
    return new PrintWindow(mainFrame, id, mainWindow);
}

BWindow* CompanyData(BRect mainFrame)
{
    // This window, like the VAT rates and units ones, takes the main frame in Show and not in its
    // constructor, so a plain Show() wouldn't pass it on.
    auto* window = new PreferencesFirma();
    window->Show(mainFrame);
    return window;
}

BWindow* VatRates(BRect mainFrame)
{
    auto* window = new CStawkiVat();
    window->Show(mainFrame);
    return window;
}

BWindow* Units(BRect mainFrame)
{
    auto* window = new CJednostki();
    window->Show(mainFrame);
    return window;
}

BWindow* Backups(BRect mainFrame, BLooper* mainWindow)
{
    auto* window = new CKopieZapasowe(mainFrame, mainWindow);
    window->Show();
    return window;
}

BWindow* KsefSettings(BRect mainFrame, BLooper* mainWindow)
{
    auto* window = new CUstawieniaKsef(mainFrame, mainWindow);
    window->Show();
    return window;
}

BWindow* KsefSending(BRect mainFrame, const std::string& environment)
{
    // No run kind or target window is given here, unlike in PurchaseCommands, which uses the same
    // class to show a fetch.
    auto* window = new CWysylkaKsef(mainFrame, environment);
    window->Show();
    return window;
}

} // namespace WindowFactories
