/*
 * Holds one arena at a time for the rows being loaded and lets go of it on a swap or at the end.
 */
#include "platform/columnlist/CLVListFill.h"

#include "platform/columnlist/CLVTextArena.h"
#include "platform/columnlist/ColumnListView.h"

CLVListFill::CLVListFill(ColumnListView* list) : fList(list) {}

CLVListFill::~CLVListFill()
{
    // The rows hold the arena from now on.
    if (fArena != nullptr)
        fArena->Release();
    fList->ShowAppended();
}

CLVTextArena* CLVListFill::Arena()
{
    // Only the fill's own hold is dropped; other holders keep the old arena alive.
    if (fArena != nullptr && fArena->IsNearlyFull()) {
        fArena->Release();
        fArena = nullptr;
    }
    if (fArena == nullptr)
        fArena = CLVTextArena::Create();
    return fArena;
}

void CLVListFill::Add(CLVListItem* row)
{
    fList->AddItem(row);
}
