#include "app/WindowFactories.h"

namespace WindowFactories {

BWindow* NewClientEditor(BRect, CClientView*, const char*)
{
    return nullptr;
}

BWindow* NewDocumentEditor(BRect, CDocumentView*, const char*)
{
    return nullptr;
}

BWindow* NewProductEditor(BRect, CProductView*, const char*)
{
    return nullptr;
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
