// scratch: pages to look at
#include <gtest/gtest.h>

#include "InvoiceFixture.h"
#include "platform/print/ScriptedPrintService.h"
#include "printing/PrintReviewView.h"

namespace {
using Look = InvoiceFixture;
TEST_F(Look, Pages)
{
    ScriptedPrintService service;
    service.Install();
    service.CapturePdfIn("/tmp/i24/look");
    std::vector<LineRow> lines;
    for (int i = 1; i <= 40; i++)
        lines.push_back(LineRow{"Pozycja numer " + std::to_string(i) + (i % 7 == 0 ? " o bardzo długiej nazwie, która musi się zawinąć w swojej komórce tabeli i to nawet kilka razy" : ""), std::to_string(i), "szt.", std::to_string(i * 39.90).substr(0, std::to_string(i*39.90).find('.') + 3), i % 3 == 0 ? "8" : (i % 5 == 0 ? "zw" : "23"), "39.90"});
    const int64 id = AddInvoice(InvoiceRow(), lines);
    PrintReviewView view(BRect(0, 0, 616, 580), id, true, InvoiceLayout::kFull);
    view.Print({true, false});
    // Only the job count is asserted; wrapping and page breaks are judged by eye.
    ASSERT_EQ(service.Jobs().size(), 1u);
}
} // namespace
