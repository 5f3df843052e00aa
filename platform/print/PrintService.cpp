/*
 * Picks the service that print jobs go to: the one set for tests, or else a Qt service built on
 * first use.
 */
#include "platform/print/PrintService.h"

#include "platform/print/QtPrintService.h"

namespace {

PrintService* sTestService = nullptr;

} // namespace

PrintService* PrintService::Current()
{
    if (sTestService != nullptr)
        return sTestService;
    static QtPrintService qtService;
    return &qtService;
}

void PrintService::SetServiceForTests(PrintService* service) { sTestService = service; }
