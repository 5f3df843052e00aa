// The editor's line parts built twice in one window, as a window that shows an invoice's
// lines read-only beside lines the user changes builds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "invoices/CDocumentView.h"
#include "invoices/DocumentCommands.h"
#include "invoices/DocumentLineEntry.h"
#include "invoices/DocumentLineList.h"
#include "invoices/DocumentSums.h"
#include "invoices/DocumentWriter.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "store/dbSQL.h"

namespace {

// Reads the names through ReadLines, in list order, so a comparison checks both which lines are
// there and where they stand.
std::vector<std::string> Names(const DocumentLineList& lines)
{
    std::vector<std::string> names;
    for (const DocumentLine& line : lines.ReadLines())
        names.push_back(line.name);
    return names;
}

// The texts of the sum labels on `parent`, in the order they were added.
std::vector<std::string> SumTexts(BView* parent)
{
    std::vector<std::string> texts;
    for (int32 i = 0; i < parent->CountChildren(); i++) {
        // Only direct children that are BStringViews count; lists and text controls are passed
        // over. Any other plain label put straight on the parent would appear in the result too.
        if (auto* label = dynamic_cast<BStringView*>(parent->ChildAt(i)))
            texts.push_back(label->Text());
    }
    return texts;
}

// Keeps an empty window and a background view for the parts. The tests build the parts on the
// detached background and attach it afterwards, so the parts must cope with being created before
// they have a window.
class LinePartsTest : public EditorFixture {
protected:
    // The base set-up comes first, since the seeding writes to the data file it prepares. Invoice
    // 5, which both tests load, comes from SeedStoredInvoice.
    void SetUp() override
    {
        EditorFixture::SetUp();
        SeedCatalogue();
        SeedStoredInvoice();
        fWindow = new BWindow(BRect(0, 0, 595, 600), "Linie", B_TITLED_WINDOW, 0);
        fBackground = new BView(fWindow->Bounds(), "linie", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    }

    // The parts read through the main view's own connection, not through one of their own.
    dbSQL& Db() { return *fView->fDbSQL; }

    BWindow* fWindow = nullptr;
    BView* fBackground = nullptr;
};

TEST_F(LinePartsTest, AReadOnlyListStandsBesideAnEditableOne)
{
    DocumentLineList before(fBackground, BRect(10, 10, 570, 150), Db(),
                            DocumentLineList::kReadOnly);
    DocumentSums beforeSum(fBackground, BRect(20, 160, 300, 180));
    DocumentLineList after(fBackground, BRect(10, 190, 570, 330), Db(),
                           DocumentLineList::kEditable);
    // The entry is handed `after` and no other list, which is what ties its add and delete to the
    // editable lines.
    DocumentLineEntry entry(fBackground,
                            {BRect(10, 340, 580, 420), BRect(480, 430, 580, 450),
                             BRect(370, 430, 470, 450)},
                            after, Db());
    DocumentSums afterSum(fBackground, BRect(20, 460, 300, 480));
    fWindow->AddChild(fBackground);
    fWindow->Show();
    // Both lists load the same stored invoice, so any later difference between them comes from the
    // entry.
    before.ListProdukty("5");
    after.ListProdukty("5");
    kt::RunUntilIdle();

    // Only the editable list tells the window of selections and invocations.
    EXPECT_EQ(before.List()->SelectionMessage(), nullptr);
    EXPECT_EQ(before.List()->InvocationMessage(), nullptr);
    // Stops the test if the message is missing, because the next line dereferences it.
    ASSERT_NE(after.List()->SelectionMessage(), nullptr);
    EXPECT_EQ(after.List()->SelectionMessage()->what, kMsgLineSelected);
    ASSERT_NE(after.List()->InvocationMessage(), nullptr);
    EXPECT_EQ(after.List()->InvocationMessage()->what, kMsgLineInvoked);

    // The entry changes its own list only.
    after.List()->Select(0);
    // Removes the selected line, "Śruba M6". The fields filled in below then add another at the
    // end, so the two lists differ in both ways a user can make them differ.
    entry.DelPozycja();
    // The search by name covers the whole window. It finds the right field as long as one entry
    // stands in it.
    kt::Find<BTextControl>(fWindow, "nazwa_produktu")->SetText("Nakrętka");
    kt::Find<BTextControl>(fWindow, "ilosc")->SetText("10");
    kt::Find<BTextControl>(fWindow, "netto")->SetText("0.40");
    kt::Find<BTextControl>(fWindow, "vat")->SetText("7");
    kt::Find<BTextControl>(fWindow, "pkwiu")->SetText("25.94");
    kt::Find<BTextControl>(fWindow, "jm")->SetText("szt.");
    ASSERT_TRUE(entry.AddPozycja());
    EXPECT_EQ(Names(before), (std::vector<std::string>{"Śruba M6", "Usługa montażu"}));
    EXPECT_EQ(Names(after), (std::vector<std::string>{"Usługa montażu", "Nakrętka"}));
    // The search must look in its own list: the removed name is still found in the untouched one.
    EXPECT_TRUE(before.SearchNazwa("Śruba M6"));
    EXPECT_FALSE(after.SearchNazwa("Śruba M6"));

    // Before: 3 × 2.50 = 7.50 at 22% is 9.15, plus the exempt service at 10.00, makes 19.15.
    // After: the service at 10.00 plus 10 × 0.40 = 4.00 at 7%, which is 4.28, makes 14.28. Sums
    // computed from the wrong list would show the same amount twice.
    beforeSum.SumaProdukty(before);
    afterSum.SumaProdukty(after);
    EXPECT_EQ(SumTexts(fBackground),
              (std::vector<std::string>{"Do zapłaty: 19.15 zł", "Do zapłaty: 14.28 zł"}));
}

TEST_F(LinePartsTest, ARemovedLineKeepsEachListsMessages)
{
    DocumentLineList readOnly(fBackground, BRect(10, 10, 570, 150), Db(),
                              DocumentLineList::kReadOnly);
    DocumentLineList editable(fBackground, BRect(10, 190, 570, 330), Db(),
                              DocumentLineList::kEditable);
    fWindow->AddChild(fBackground);
    fWindow->Show();
    // The same steps run on both kinds of list. One of the two loaded lines must remain, with the
    // read-only list still silent and the editable one still reporting selections afterwards.
    for (DocumentLineList* lines : {&readOnly, &editable}) {
        lines->ListProdukty("5");
        lines->RemoveLine(0);
        EXPECT_EQ(lines->List()->CountItems(), 1);
    }
    // Messages set off by the removal are handled first, so the checks see the settled state.
    kt::RunUntilIdle();
    EXPECT_EQ(readOnly.List()->SelectionMessage(), nullptr);
    ASSERT_NE(editable.List()->SelectionMessage(), nullptr);
    EXPECT_EQ(editable.List()->SelectionMessage()->what, kMsgLineSelected);
}

} // namespace
