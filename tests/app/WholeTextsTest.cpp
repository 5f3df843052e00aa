// Every window of the program as a user first sees it: no label, button or check box
// text is cut off where its frame leaves room for it.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "invoices/CDocumentView.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/MenuFieldButton.h"
#include "tests/app/ShellTest.h"
#include "tests/support/CutTexts.h"

namespace {

class WholeTextsTest : public ShellTest {
protected:
    // The rows are inserted before the window opens, so that its lists have something to show and
    // the tests can select id 1.
    void SetUp() override
    {
        ShellTest::SetUp();
        InsertFixtureRows();
        fMain = OpenMainWindow();
    }

    // Sends a command to the main window and returns the window it opened.
    BWindow* Open(uint32 code, const char* title)
    {
        // The window is looked up only after the program is idle, when the posted command has been
        // handled. A missing window is recorded as a failure and returned as null, which callers
        // must check.
        fMain->PostMessage(code);
        kt::RunUntilIdle();
        BWindow* window = kt::FindWindow(title);
        EXPECT_NE(window, nullptr) << title;
        return window;
    }

    CMainWindow* fMain = nullptr;
};

TEST_F(WholeTextsTest, NoTextIsCutOffInAnyWindow)
{
    // The commands that open an existing invoice, client or product need a selected row; invoice 1
    // also gives the title "Faktura 0001 / 2006" expected below.
    SelectId(fMain->DocumentView()->fList, "1");
    SelectId(fMain->ClientView()->fList, "1");
    SelectId(fMain->ProductView()->fList, "1");
    struct Case {
        uint32 code; // 0: the main window itself
        const char* title;
    };
    // Three cases share the title "Ustawienia". As windows are found by title, each one has to be
    // closed before the next is opened, or the lookup could return the earlier one.
    const Case cases[] = {
        {0, "Kolvex - fakturowanie"},
        {'dlid', "Faktura 0001 / 2006"},
        {'addd', "Faktura 0003 / 2006"},
        {'clid', "Dane kontrahenta"},
        {'plid', "Dane produktu / usługi"},
        {kMsgCompanyData, "Ustawienia"},
        {kMsgVatRates, "Ustawienia"},
        {kMsgUnits, "Ustawienia"},
        {'prid', "Drukuj..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        BWindow* window = c.code == 0 ? fMain : Open(c.code, c.title);
        // Open has already recorded the failure, so the remaining windows are still checked.
        if (window == nullptr)
            continue;
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // cut texts.
        EXPECT_EQ(CutTexts(window), std::vector<std::string>());
        // The main window stays open because the later commands are posted to it.
        if (window != fMain)
            kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
}

TEST_F(WholeTextsTest, TheThreeTabsButtonsShareOneFont)
{
    std::vector<BButton*> buttons;
    for (BView* tab : {static_cast<BView*>(fMain->DocumentView()),
                       static_cast<BView*>(fMain->ClientView()),
                       static_cast<BView*>(fMain->ProductView())}) {
        for (int32 i = 0; i < tab->CountChildren(); i++) {
            if (auto* button = dynamic_cast<BButton*>(tab->ChildAt(i)))
                buttons.push_back(button);
        }
    }
    ASSERT_EQ(buttons.size(), 12u);
    for (BButton* button : buttons) {
        EXPECT_EQ(button->Peer()->font(), buttons.front()->Peer()->font()) << button->Label();
    }
}

// Panel left visible between a menu button that shows only its arrow and the control
// beside it (the buyer field leaves two units before the client menu).
constexpr int kArrowButtonGap = 2;

// One line per arrow-only menu button that runs into (or touches) a control beside it.
void CollectCrowdedArrows(BView* view, std::vector<std::string>* crowded)
{
    for (int32 i = 0; i < view->CountChildren(); i++) {
        auto* menu = dynamic_cast<BMenuField*>(view->ChildAt(i));
        // An empty label marks a menu button that shows only its arrow; the others are not checked
        // here.
        if (menu == nullptr || !menu->Button()->Label().isEmpty())
            continue;
        // Brings the button into the coordinates of the view's peer, the ones in which the
        // geometry of its neighbours is given.
        const QRect button(menu->Button()->mapTo(view->Peer(), QPoint(0, 0)),
                           menu->Button()->size());
        // Widened sideways only: a button over pixels 100 to 119 claims 98 to 121, so a control
        // starting at 121 is reported and one at 122 is not.
        const QRect room = button.adjusted(-kArrowButtonGap, 0, kArrowButtonGap, 0);
        for (int32 j = 0; j < view->CountChildren(); j++) {
            BView* other = view->ChildAt(j);
            // The menu field itself is left out, since its own frame holds the button. Views that
            // are not controls do not count as neighbours.
            if (j != i && dynamic_cast<BControl*>(other) != nullptr &&
                room.intersects(other->Peer()->geometry()))
                crowded->push_back(std::string(menu->Name()) + " by " + other->Name());
        }
    }
    // Goes down a level after the siblings are compared, so a button is checked only against
    // controls of the same parent.
    for (int32 i = 0; i < view->CountChildren(); i++)
        CollectCrowdedArrows(view->ChildAt(i), crowded);
}

TEST_F(WholeTextsTest, ArrowButtonsStandFreeOfTheFieldsBesideThem)
{
    SelectId(fMain->DocumentView()->fList, "1");
    SelectId(fMain->ProductView()->fList, "1");
    // The first pair spells out its type because the bare second one gives the compiler nothing to
    // deduce it from.
    for (const auto& [code, title] : {std::pair<uint32, const char*>{'dlid', "Faktura 0001 / 2006"},
                                      {'plid', "Dane produktu / usługi"}}) {
        BWindow* window = Open(code, title);
        if (window == nullptr)
            continue;
        std::vector<std::string> crowded;
        for (int32 i = 0; i < window->CountChildren(); i++)
            CollectCrowdedArrows(window->ChildAt(i), &crowded);
        EXPECT_EQ(crowded, std::vector<std::string>()) << title;
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
}

} // namespace
