// The main window's product editor commands: one editor at a time, kept on its record.
#include <gtest/gtest.h>

#include "tests/support/DataSandbox.h"
#include "app/CMainWindow.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BTextControl.h"
#include "products/CProductView.h"
#include "products/NewProductWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// Recognises an editor by its "newproductdraw" view, so one opened by either the add or the edit
// command is counted. The comparison adds 0 or 1 for each window.
int OpenEditors()
{
    int count = 0;
    for (BWindow* window : kt::Windows())
        count += window->FindView("newproductdraw") != nullptr;
    return count;
}

class MainWindowProductEditorTest : public kt::GuiTest {
protected:
    void SetUp() override
    {
        // The rows are stored before the main window is built, so Edit can pick them by list
        // index.
        fData.Exec("INSERT INTO products (id, kod, nazwa, netto, vat) VALUES "
                   "(1, 'A1', 'Młotek', '20.00', '23'), (2, 'B2', 'Kielnia', '8.00', '8')");
        fMain = new CMainWindow();
        fMain->Show();
        kt::RunUntilIdle();
    }

    // Takes a list index counted from 0, not a product id: row 0 is "Młotek", id 1. Gives null
    // when no window holds the editor's view.
    NewProductWindow* Edit(int32 row)
    {
        fMain->ProductView()->fList->Select(row);
        fMain->PostMessage(kMsgEditProduct);
        kt::RunUntilIdle();
        return dynamic_cast<NewProductWindow*>(kt::WindowWithView("newproductdraw"));
    }

    DataSandbox fData;
    CMainWindow* fMain = nullptr;
};

TEST_F(MainWindowProductEditorTest, EditingAnotherRowReShowsTheOpenEditorUnchanged)
{
    NewProductWindow* editor = Edit(0);
    ASSERT_NE(editor, nullptr);
    BTextControl* name = editor->TextField(NewProductWindow::kNazwa);
    EXPECT_STREQ(name->Text(), "Młotek");
    // 20.00 at 23% is 20.00 * 1.23 = 24.60.
    EXPECT_STREQ(editor->TextField(NewProductWindow::kBrutto)->Text(), "24.60");
    kt::Type(name, " duży");
    // The typed suffix and the moved frame are two marks: a reload would wipe the first, and
    // showing the editor again must undo the second.
    editor->MoveTo(0, 0);

    // The same pointer proves that the second command reused the open window instead of building
    // one for row 1.
    EXPECT_EQ(Edit(1), editor);
    EXPECT_EQ(OpenEditors(), 1);
    EXPECT_STREQ(name->Text(), "Młotek duży");
    EXPECT_EQ(editor->Frame().LeftTop(), BPoint(145, 160));

    fMain->PostMessage(kMsgAddProduct);
    kt::RunUntilIdle();
    EXPECT_EQ(OpenEditors(), 1);

    // What was typed is not thrown away without asking.
    kt::AlertResponder discard(0);
    kt::CloseWindow(editor);
    kt::RunUntilIdle();
    ASSERT_EQ(discard.Count(), 1u);
    EXPECT_EQ(discard.Last().text, "Porzucić zmiany?");
    // With the old editor closed, the same command now opens row 1 on its own record, the stored
    // rate 8 shown as "8%".
    NewProductWindow* next = Edit(1);
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->TextField(NewProductWindow::kNazwa)->Text(), "Kielnia");
    EXPECT_STREQ(next->TextField(NewProductWindow::kVat)->Text(), "8%");
}

} // namespace
