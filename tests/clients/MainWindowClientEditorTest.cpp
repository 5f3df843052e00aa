// The main window's client editor commands: one editor at a time, kept on its record.
#include <gtest/gtest.h>

#include "tests/support/DataSandbox.h"
#include "app/CMainWindow.h"
#include "clients/CClientView.h"
#include "clients/NewClientWindow.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BTextControl.h"
#include "tests/support/TestSupport.h"

namespace {

// A window counts as an editor when it holds a view named "newclientdraw", so a second editor
// shows up here even though Edit() hands back just one window.
int OpenEditors()
{
    int count = 0;
    for (BWindow* window : kt::Windows())
        count += window->FindView("newclientdraw") != nullptr;
    return count;
}

class MainWindowClientEditorTest : public kt::GuiTest {
protected:
    void SetUp() override
    {
        // The rows go in before the main window is built, so its client list can show them: row 0
        // is Alfa and row 1 is Beta.
        fData.Exec("INSERT INTO clients (id, firma, symbol, ulica_nr, kod, miasto, nip) VALUES "
                   "(1, 'Alfa', 'A', 'Polna 1', '00-001', 'Radom', '1234563218'),"
                   "(2, 'Beta', 'B', 'Leśna 2', '00-002', 'Opole', '5213012343')");
        fMain = new CMainWindow();
        fMain->Show();
        kt::RunUntilIdle();
    }

    // Goes the way a user does: selects the row, posts the edit command and picks up the editor by
    // its view. With an editor already open the result is that one, whatever row was asked for; it
    // is null when no editor came up.
    NewClientWindow* Edit(int32 row)
    {
        fMain->ClientView()->fList->Select(row);
        fMain->PostMessage(kMsgEditClient);
        kt::RunUntilIdle();
        return dynamic_cast<NewClientWindow*>(kt::WindowWithView("newclientdraw"));
    }

    DataSandbox fData;
    CMainWindow* fMain = nullptr;
};

TEST_F(MainWindowClientEditorTest, EditingAnotherRowReShowsTheOpenEditorUnchanged)
{
    NewClientWindow* editor = Edit(0);
    ASSERT_NE(editor, nullptr);
    BTextControl* name = editor->Field(NewClientWindow::kFirma);
    EXPECT_STREQ(name->Text(), "Alfa");
    kt::Type(name, " bis");
    // Moved off its place so that the position check below can tell whether the command placed it
    // again.
    editor->MoveTo(0, 0);

    EXPECT_EQ(Edit(1), editor);
    EXPECT_EQ(OpenEditors(), 1);
    EXPECT_STREQ(name->Text(), "Alfa bis") << "the open editor keeps its record and typing";
    EXPECT_EQ(editor->Frame().LeftTop(), BPoint(125, 100)) << "shown again in its place";

    fMain->PostMessage(kMsgAddClient);
    kt::RunUntilIdle();
    EXPECT_EQ(OpenEditors(), 1) << "no second editor for a new client either";

    // What was typed is not thrown away without asking.
    kt::AlertResponder discard(0);
    // The responder must exist before the close, because the unsaved " bis" raises the question.
    kt::CloseWindow(editor);
    kt::RunUntilIdle();
    ASSERT_EQ(discard.Count(), 1u);
    EXPECT_EQ(discard.Last().text, "Porzucić zmiany?");
    // The same command for the same row now opens Beta, so it was the open editor that held it
    // back before.
    NewClientWindow* next = Edit(1);
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->Field(NewClientWindow::kFirma)->Text(), "Beta");
}

TEST_F(MainWindowClientEditorTest, ASavedNewClientAppearsInTheClientList)
{
    fMain->PostMessage(kMsgAddClient);
    kt::RunUntilIdle();
    auto* editor = dynamic_cast<NewClientWindow*>(kt::WindowWithView("newclientdraw"));
    ASSERT_NE(editor, nullptr);
    // The NIP carries a correct check digit: 7*6 + 7*5 + 9*7 = 140, and 140 mod 11 is 8, its last
    // digit.
    const std::pair<NewClientWindow::Column, const char*> typed[] = {
        {NewClientWindow::kFirma, "Gamma"},     {NewClientWindow::kSymbol, "G"},
        {NewClientWindow::kNip, "7790000008"},       {NewClientWindow::kUlicaNr, "Krótka 3"},
        {NewClientWindow::kMiasto, "Gdańsk"},   {NewClientWindow::kKod, "80-001"},
    };
    for (const auto& [column, text] : typed)
        kt::Type(editor->Field(column), text);
    kt::Click(kt::FindView(editor, "save"));
    kt::RunUntilIdle();
    // The window is gone after a save, so from here on the pointer may be compared but not
    // followed.
    EXPECT_FALSE(kt::IsLive(editor));
    EXPECT_EQ(fMain->ClientView()->fList->CountItems(), 3);
    EXPECT_EQ(fData.Value("SELECT firma FROM clients WHERE id=3"), "Gamma");
}

} // namespace
