#include "app/WindowFactories.h"

#include "clients/NewClientWindow.h"
#include "products/NewProductWindow.h"

namespace WindowFactories {

BWindow* NewClientEditor(BRect mainFrame, CClientView* view, const char* id)
{
    return new NewClientWindow(mainFrame, view, id);
}

BWindow* NewDocumentEditor(BRect, CDocumentView*, const char*)
{
    return nullptr;
}

BWindow* NewProductEditor(BRect mainFrame, CProductView* view, const char* id)
{
    return new NewProductWindow(mainFrame, view, id);
}

BWindow* PrintChoice(BRect, int32)
{
    return nullptr;
}

BWindow* CompanyData(BRect)
{
    return nullptr;
}

BWindow* VatRates(BRect)
{
    return nullptr;
}

BWindow* Units(BRect)
{
    return nullptr;
}

} // namespace WindowFactories
