// An invoice accepted in KSeF production is final: the editor opens it read-only and
// deleting refuses it; acceptances in the test environments change nothing.
#include <gtest/gtest.h>

#include "KsefWindowsFixture.h"
#include "app/CMainWindow.h"
#include "invoices/CDocumentView.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"

namespace {

// Puts records of sending straight into the database, then opens each invoice in the editor and
// tries to delete it, to see which records lock it. Record must run before Edit, as the tests seed
// the data before the main window opens. One test goes through a locked invoice in detail; the
// other runs a table of environments and statuses and compares the lock in the editor with the
// kind of alert that deleting brings.
const char kNumber[] = "7790000008-20260504-0100001AF629-AF";

class FinalInvoiceTest : public KsefWindowsFixture {
protected:
    void Record(int id, const char* environment, const char* status)
    {
        // ASSERT in a helper leaves only the helper, so after a failed insert the test still goes
        // on.
        ASSERT_TRUE(fData.Sql(std::string("INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) "
                                          "VALUES (") +
                              std::to_string(id) + ", '" + environment + "', '" + status + "', '" + kNumber + "')"));
    }
    NewDocumentWindow* Edit(int id)
    {
        SelectInvoice(id);
        fMain->PostMessage(kMsgEditDocument);
        kt::RunUntilIdle();
        // Null when no editor opened or the window is of another type; callers assert on it before
        // use.
        return dynamic_cast<NewDocumentWindow*>(kt::WindowWithView("newdocumentdraw"));
    }
    // The names of the enabled controls of the editor, menus included.
    static std::vector<std::string> Enabled(BView* parent)
    {
        // Walks the views depth first, each child before its own children. The names come in the
        // order of the view tree, which the comparisons depend on.
        std::vector<std::string> names;
        for (int32 i = 0; i < parent->CountChildren(); i++) {
            BView* child = parent->ChildAt(i);
            auto* control = dynamic_cast<BControl*>(child);
            auto* menu = dynamic_cast<BMenuField*>(child);
            if ((control && control->IsEnabled()) || (menu && menu->IsEnabled()))
                names.push_back(child->Name());
            for (const std::string& inner : Enabled(child))
                names.push_back(inner);
        }
        return names;
    }
};

TEST_F(FinalInvoiceTest, AProductionAcceptanceOpensReadOnlyAndCannotBeDeleted)
{
    fData.AddInvoice(1);
    Record(1, "prod", "accepted");
    OpenMainWindow();
    NewDocumentWindow* editor = Edit(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsReadOnly());
    const std::string line =
        std::string("Faktura przyjęta w KSeF (numer ") + kNumber + ") — zmiana tylko fakturą korygującą.";
    EXPECT_STREQ(kt::Find<BStringView>(editor, "ksef")->Text(), line.c_str());
    // Closing, or correcting it: what is final changes only by a correction; and the
    // payment, which is no part of what KSeF holds.
    const std::vector<std::string> awake{"cancel", "zaplacona", "correct"};
    // Equality of the whole lists catches a control wrongly left enabled as well as one wrongly
    // disabled, and also a change in their order.
    EXPECT_EQ(Enabled(editor->ChildRoot()), awake);
    EXPECT_STREQ(kt::Find<BTextControl>(editor, "dataT")->Text(), "2026-05-18") << "the due date is shown";
    // Opening a line for change, or asking to save, wakes nothing.
    editor->LineList()->Select(0);
    // Messages posted directly go round the disabled buttons, so this shows that the window itself
    // ignores them. It must also stay open after the request to save.
    editor->PostMessage(kMsgLineInvoked);
    editor->PostMessage(kMsgSaveDocument);
    kt::RunUntilIdle();
    EXPECT_EQ(Enabled(editor->ChildRoot()), awake);
    EXPECT_TRUE(kt::IsLive(editor));
    kt::Click(kt::Find<BButton>(editor, "cancel"));
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(editor));

    SelectInvoice(1);
    kt::Click(fMain->DocumentView()->fDeleteButton);
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u) << "refused before the delete question";
    // Deleting gives the very sentence the editor shows, so both must word it alike.
    EXPECT_EQ(fAlerts.Last().text, line);
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents WHERE id=1"), "1");
}

TEST_F(FinalInvoiceTest, WhatIsNotFinalInProductionStaysEditableAndDeletable)
{
    struct Case {
        const char* environment;
        const char* status;
        bool final;
    };
    // In production a document that was merely sent already counts as final, while a rejected one
    // does not. Acceptance in "test" or "demo" locks nothing.
    const Case cases[] = {
        {"test", "accepted", false},
        {"demo", "accepted", false},
        {"prod", "rejected", false},
        {"prod", "sent", true},
    };
    int id = 0;
    for (const Case& c : cases) {
        // The ids follow the table, so row 1 is the "test" acceptance and row 4 the production
        // document that was sent.
        fData.AddInvoice(++id);
        Record(id, c.environment, c.status);
    }
    OpenMainWindow();
    // Counting starts again from 0 so that ++id pairs each row with the invoice recorded for it
    // above.
    id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.status);
        NewDocumentWindow* editor = Edit(++id);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->IsReadOnly(), c.final);
        EXPECT_EQ(kt::IsEnabled(kt::Find<BTextControl>(editor, "numer")), !c.final);
        kt::CloseWindow(editor);
        kt::RunUntilIdle();

        // Without this the alerts of earlier rows would add up and the count of 1 below would fail
        // from the second row on.
        fAlerts.Clear();
        fAlerts.QueueAnswer(1); // "Anuluj" to the delete question
        SelectInvoice(id);
        kt::Click(fMain->DocumentView()->fDeleteButton);
        kt::RunUntilIdle();
        ASSERT_EQ(fAlerts.Count(), 1u);
        // One button is the refusal of a final invoice, two are the delete question.
        EXPECT_EQ(fAlerts.Last().buttons.size(), c.final ? 1u : 2u) << fAlerts.Last().text;
    }
}

} // namespace
