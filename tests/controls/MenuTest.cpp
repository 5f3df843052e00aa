// Menus: choosing items, radio marking, label-from-marked fields, plain-menu
// buttons and the menu bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <string>

#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/MenuFieldButton.h"
#include "tests/controls/ControlsWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// The codes are four-character constants. The tests compare them with what TakeCodes returns, so
// an expected list states both which messages arrived and how many.
constexpr uint32 kMsgTerm = 'chte';
constexpr uint32 kMsgProduct = 'sepr';

// The base of the menu tests. Each test gets its own window, and the menus hang on fields or a bar
// added to that window, so an item without a target of its own posts there and TakeCodes shows it.
class MenuTest : public kt::GuiTest {
protected:
    void SetUp() override { fWindow = new ControlsWindow(); }

    // The default frame runs from 10 to 20 with both ends counted, so it is 11 units wide, too
    // narrow for a title. Tests that look at the place or size of the button pass a frame of their
    // own.
    BMenuField* AddField(BMenu* menu, const char* label = "", BRect frame = BRect(10, 10, 20, 30))
    {
        auto* field = new BMenuField(frame, "field", label, menu);
        fWindow->AddChild(field);
        return field;
    }

    // A code of 0 makes items without any message: choosing one can change the mark but has
    // nothing to post.
    static void AddItems(BMenu* menu, std::initializer_list<const char*> labels, uint32 code)
    {
        for (const char* label : labels)
            menu->AddItem(new BMenuItem(label, code != 0 ? new BMessage(code) : nullptr));
    }

    ControlsWindow* fWindow = nullptr;
};

TEST_F(MenuTest, ChoosingMarksInRadioModeAndPostsToTheWindow)
{
    // No SetRadioMode call is needed here: a BPopUpMenu starts in radio mode, while the tests with
    // a plain BMenu turn it on themselves.
    auto* menu = new BPopUpMenu("termin");
    AddItems(menu, {"7 dni", "14 dni", "21 dni"}, kMsgTerm);
    BMenuField* field = AddField(menu, "", BRect(433, 80, 533, 100));
    menu->ItemAt(1)->SetMarked(true);
    EXPECT_STREQ(field->ButtonLabel(), "14 dni");

    // Choose stands for the user picking the item. The loop then runs until idle, so that the
    // posted message has reached the window before the codes are read.
    kt::Choose(menu->ItemAt(2));
    kt::RunUntilIdle();
    EXPECT_EQ(menu->FindMarked(), menu->ItemAt(2));
    EXPECT_FALSE(menu->ItemAt(1)->IsMarked());
    EXPECT_STREQ(field->ButtonLabel(), "21 dni");
    // Exactly one code: the SetMarked call at the start changed the mark and the button but posted
    // nothing.
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{kMsgTerm});
}

TEST_F(MenuTest, ItemWithoutMessageOnlyMarks)
{
    auto* menu = new BPopUpMenu("");
    AddItems(menu, {"Gotówka", "Przelew"}, 0);
    BMenuField* field = AddField(menu, "Forma płatności: ", BRect(297, 80, 447, 100));
    // With no item marked the button falls back to the name of the menu, which is empty here, and
    // not to the first item.
    EXPECT_STREQ(field->ButtonLabel(), "") << "empty title, nothing marked";
    kt::Choose(menu->ItemAt(1));
    kt::RunUntilIdle();
    EXPECT_EQ(menu->FindMarkedIndex(), 1);
    EXPECT_STREQ(field->ButtonLabel(), "Przelew");
    EXPECT_TRUE(fWindow->TakeCodes().empty());
}

TEST_F(MenuTest, PlainMenuShowsAButtonTitledWithItsName)
{
    // A plain BMenu gives a push button that keeps the name of the menu, where a BPopUpMenu gives
    // a drop-down that shows the marked item.
    auto* menu = new BMenu("kod");
    menu->SetRadioMode(true);
    AddItems(menu, {"P-01", "P-02"}, kMsgProduct);
    BMenuField* field = AddField(menu);
    EXPECT_EQ(field->Button()->Label().toStdString(), "kod");
    EXPECT_FALSE(field->Button()->IsDropDown());
    EXPECT_GE(field->Button()->width(), field->Button()->NaturalWidth())
        << "the 11-unit frame grows to show the title";

    kt::Choose(menu->ItemAt(1));
    kt::RunUntilIdle();
    // The choice is marked in the menu although the button does not show it, so the program must
    // ask the menu, not the button, for the current item.
    EXPECT_TRUE(menu->ItemAt(1)->IsMarked());
    EXPECT_EQ(field->Button()->Label().toStdString(), "kod") << "the title stays";
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{kMsgProduct});
}

TEST_F(MenuTest, PlainMenuWithEmptyTitleIsASmallButton)
{
    auto* menu = new BMenu("");
    AddItems(menu, {"Firma A", "Firma B"}, 'sefi');
    // This frame is also 11 units wide. The button may grow a little beyond it, up to 40, but must
    // stay visible without a title.
    BMenuField* field = AddField(menu, "", BRect(343, 49, 353, 69));
    EXPECT_STREQ(field->ButtonLabel(), "");
    EXPECT_TRUE(field->Button()->isVisible());
    EXPECT_LE(field->Button()->width(), 40);
}

TEST_F(MenuTest, ClickingTheFieldOpensTheMenuAndKeysChoose)
{
    auto* menu = new BPopUpMenu("");
    AddItems(menu, {"23%", "8%", "zw"}, 'prcs');
    BMenuField* field = AddField(menu, "", BRect(263, 9, 373, 19));
    kt::Click(field);
    kt::RunUntilIdle();
    QMenu* popup = menu->MenuPeer();
    ASSERT_TRUE(popup->isVisible());
    // Nothing is marked, so the menu opens with no item selected and the first Down lands on the
    // first item: "23%", then "8%", then "zw". Return chooses the third.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    kt::RunUntilIdle();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_STREQ(field->ButtonLabel(), "zw");
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{'prcs'});
}

TEST_F(MenuTest, AFieldsMenuMakesItsItemsWhenFirstOpenedAndShowsThemInOrder)
{
    // As the invoice editor's client menu: thousands of items cost nothing until opened.
    auto* menu = new BMenu("");
    menu->SetRadioMode(true);
    for (int i = 0; i < 3000; i++)
        menu->AddItem(new BMenuItem(("Firma " + std::to_string(i)).c_str(), new BMessage('sefi')));
    // The insertion at 1 moves "Firma 1" to index 2, where the next line removes it. That leaves
    // 3000 + 1 - 1 = 3000 items, and from index 2 on each number agrees with its index again.
    menu->AddItem(new BMenuItem("Wstawiona", new BMessage('sefi')), 1);
    // RemoveItem hands the item back to the caller, who must delete it.
    delete menu->RemoveItem(int32(2)); // "Firma 1"
    BMenuField* field = AddField(menu, "", BRect(343, 49, 353, 69));
    kt::RunUntilIdle();
    QMenu* popup = menu->MenuPeer();
    // Adding the items, attaching the field and running the loop have made no QAction yet; the
    // items live only in the BMenu until the first opening.
    EXPECT_TRUE(popup->actions().isEmpty());
    // Choosing has to work from the BMenuItem alone, as no action stands behind it yet. The mark
    // set here is looked for again in the opened menu below.
    kt::Choose(menu->ItemAt(1)); // chosen by the program, as before opening
    kt::RunUntilIdle();
    EXPECT_EQ(menu->FindMarkedIndex(), 1);
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{'sefi'});

    kt::Click(field);
    kt::RunUntilIdle();
    ASSERT_TRUE(popup->isVisible());
    const QList<QAction*> actions = popup->actions();
    // The opening makes all the actions at once, from the list as it is now: the inserted item is
    // in its place, the removed one is gone, and the earlier mark shows as a check.
    ASSERT_EQ(actions.size(), 3000);
    EXPECT_EQ(actions[0]->text().toStdString(), "Firma 0");
    EXPECT_EQ(actions[1]->text().toStdString(), "Wstawiona");
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_EQ(actions[2]->text().toStdString(), "Firma 2");
    EXPECT_EQ(actions[2999]->text().toStdString(), "Firma 2999");
    popup->close();
    // Once opened, the menu follows every later change at once.
    menu->AddItem(new BMenuItem("Nowa", new BMessage('sefi')), 0);
    // The popup is closed again, yet the new item has its action right away: waiting for an
    // opening applies only before the first one. An insertion at 0 must also come first among the
    // actions.
    EXPECT_EQ(popup->actions().size(), 3001);
    EXPECT_EQ(popup->actions()[0]->text().toStdString(), "Nowa");
}

TEST_F(MenuTest, MenuOpensWithItsMarkedItemOverTheButtonAndSelected)
{
    // The keys pressed once the menu is open, and the label the button must show afterwards.
    struct Case {
        std::vector<Qt::Key> keys;
        const char* chosen;
    };
    // The menu opens on "14 dni", index 1. Return alone keeps it, Down moves to index 2, "21 dni",
    // and Up to index 0, "7 dni". Without the selection at opening, the first key would start from
    // no item.
    const Case cases[] = {
        {{Qt::Key_Return}, "14 dni"},
        {{Qt::Key_Down, Qt::Key_Return}, "21 dni"},
        {{Qt::Key_Up, Qt::Key_Return}, "7 dni"},
    };
    // A choice moves the mark, so each round builds a new menu and field and starts from "14 dni"
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        auto* menu = new BPopUpMenu("termin");
        AddItems(menu, {"7 dni", "14 dni", "21 dni", "30 dni", "60 dni"}, kMsgTerm);
        BMenuField* field = AddField(menu, "", BRect(433, 80, 533, 100));
        menu->ItemAt(1)->SetMarked(true);
        kt::Click(field);
        kt::RunUntilIdle();
        QMenu* popup = menu->MenuPeer();
        ASSERT_TRUE(popup->isVisible());
        QAction* marked = menu->ItemAt(1)->Action();
        EXPECT_EQ(popup->activeAction(), marked);
        // actionGeometry is relative to the popup. Adding the position of the popup, a window of
        // its own, gives screen coordinates, the same as mapToGlobal gives for the button below.
        const QRect item = popup->actionGeometry(marked).translated(popup->pos());
        const QPoint pointer = field->Button()->mapToGlobal(field->Button()->rect().center());
        EXPECT_TRUE(item.contains(pointer)) << "the marked item lies under the pointer";
        for (Qt::Key key : c.keys)
            QTest::keyClick(popup, key);
        kt::RunUntilIdle();
        EXPECT_FALSE(popup->isVisible());
        EXPECT_STREQ(field->ButtonLabel(), c.chosen);
        // The next round puts its field at the same frame, so this one has to go first.
        delete field;
    }
}

TEST_F(MenuTest, RemovingTheMarkedItemShowsTheMenuNameAgain)
{
    auto* menu = new BPopUpMenu("termin");
    AddItems(menu, {"7 dni", "14 dni"}, kMsgTerm);
    BMenuField* field = AddField(menu);
    menu->ItemAt(0)->SetMarked(true);
    // A literal 0 is also a null pointer constant in C++; int32(0) can only be an index.
    delete menu->RemoveItem(int32(0));
    EXPECT_EQ(menu->CountItems(), 1);
    // No other item inherits the mark of a removed one, so the button goes back to the name of the
    // menu.
    EXPECT_EQ(menu->FindMarked(), nullptr);
    EXPECT_STREQ(field->ButtonLabel(), "termin");
}

TEST_F(MenuTest, ProgramMarkingInRadioModeKeepsOneMarked)
{
    auto* menu = new BPopUpMenu("");
    AddItems(menu, {"a", "b", "c"}, 0);
    AddField(menu);
    menu->ItemAt(0)->SetMarked(true);
    // Marking the third item must clear the first without any user action. Both the items and
    // their actions are checked, since the popup draws the state of the actions.
    menu->ItemAt(2)->SetMarked(true);
    EXPECT_FALSE(menu->ItemAt(0)->IsMarked());
    EXPECT_EQ(menu->FindMarkedIndex(), 2);
    EXPECT_TRUE(menu->ItemAt(2)->Action()->isChecked());
    EXPECT_FALSE(menu->ItemAt(0)->Action()->isChecked());
}

TEST_F(MenuTest, NonRadioMenuKeepsTheProgramsMarks)
{
    // Without radio mode the marks belong to the program: choosing an item neither sets nor clears
    // one, whether the item is marked (index 0) or not (index 1).
    auto* menu = new BMenu("Widok");
    AddItems(menu, {"a", "b"}, 'view');
    AddField(menu);
    menu->ItemAt(0)->SetMarked(true);
    kt::Choose(menu->ItemAt(0));
    kt::Choose(menu->ItemAt(1));
    EXPECT_TRUE(menu->ItemAt(0)->IsMarked());
    EXPECT_FALSE(menu->ItemAt(1)->IsMarked());
    // A checkable QAction flips its own check when it is triggered, so the action is checked apart
    // from its item: the two must still agree after the choice.
    EXPECT_TRUE(menu->ItemAt(0)->Action()->isChecked());
}

TEST_F(MenuTest, DisabledItemPostsNothing)
{
    auto* menu = new BPopUpMenu("");
    AddItems(menu, {"a"}, kMsgTerm);
    AddField(menu);
    // Disabling happens after the field is attached, so it must take effect on a menu already in
    // use.
    menu->ItemAt(0)->SetEnabled(false);
    kt::Choose(menu->ItemAt(0));
    kt::RunUntilIdle();
    EXPECT_TRUE(fWindow->TakeCodes().empty());
}

TEST_F(MenuTest, MenuBarItemsPostToTheWindowOrTheirTarget)
{
    // The frame is only a start: adding the bar to the window stretches it to the full width.
    auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar");
    auto* menu = new BMenu("Menu", B_ITEMS_IN_COLUMN);
    AddItems(menu, {"Dane firmy...", "Koniec      SHIFT+W"}, 'msef');
    bar->AddItem(menu);
    auto* help = new BMenu("Pomoc");
    AddItems(help, {"O programie..."}, 'shab');
    bar->AddItem(help);
    fWindow->AddChild(bar);
    EXPECT_EQ(bar->Frame().Width(), fWindow->Bounds().Width()) << "resized to fit the window";
    EXPECT_LE(kt::PeerOf(bar)->height(), 20) << "leaves y = 19 free for the tab view";

    EXPECT_TRUE(kt::ChooseMenuItem(fWindow, "Dane firmy..."));
    auto* other = new ControlsWindow();
    // The target is changed after the items were added and the bar attached, and only for the
    // items of this menu. Those of the first menu go on posting to the window that holds the bar.
    help->SetTargetForItems(other);
    EXPECT_TRUE(kt::ChooseMenuItem(fWindow, "O programie..."));
    kt::RunUntilIdle();
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{'msef'});
    EXPECT_EQ(other->TakeCodes(), std::vector<uint32>{'shab'});
    // The lookup goes by the whole label, with its run of spaces and the key name, and reaches
    // into the menus of the bar.
    EXPECT_EQ(bar->FindItem("Koniec      SHIFT+W"), menu->ItemAt(1));
}

TEST_F(MenuTest, MenuBarTitlesSitOnTheBarAndTheOpenOneIsLitWhole)
{
    auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar");
    for (const char* title : {"Menu", "Zestawienia", "Pomoc"}) {
        auto* menu = new BMenu(title, B_ITEMS_IN_COLUMN);
        AddItems(menu, {"Lista faktur"}, 0);
        bar->AddItem(menu);
    }
    fWindow->AddChild(bar);
    auto* qbar = static_cast<QMenuBar*>(kt::PeerOf(bar));
    const QList<QAction*> titles = qbar->actions();
    ASSERT_EQ(titles.size(), 3);
    // The geometry covers the whole title with its padding, not only the text, so points near its
    // edges tell whether the full box is lit.
    const QRect second = qbar->actionGeometry(titles[1]);
    // A point in the title's padding, left of its text, and one right of every title.
    const QPoint padding(second.left() + 2, second.center().y());
    const QPoint empty(qbar->actionGeometry(titles[2]).right() + 20, second.center().y());

    // The closed bar is the reference: the point beside the titles must look the same before and
    // after one of them is opened.
    const QImage closed = qbar->grab().toImage();
    EXPECT_EQ(closed.pixelColor(padding), closed.pixelColor(empty))
        << "a title is no box of its own on the bar";

    qbar->setActiveAction(titles[1]);
    kt::RunUntilIdle();
    const QImage open = qbar->grab().toImage();
    const QColor lit = qbar->palette().color(QPalette::Highlight);
    EXPECT_EQ(open.pixelColor(padding), lit) << "the open title is lit up to its edges";
    EXPECT_EQ(open.pixelColor(second.right() - 2, second.center().y()), lit);
    EXPECT_EQ(open.pixelColor(empty), closed.pixelColor(empty));
    // An activated title may have its menu open; it is closed here so that no popup outlives the
    // test.
    if (QMenu* popup = titles[1]->menu())
        popup->close();
}

TEST_F(MenuTest, F10OpensTheFirstMenuOfTheBar)
{
    auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar");
    auto* menu = new BMenu("Menu", B_ITEMS_IN_COLUMN);
    AddItems(menu, {"Dane firmy...", "Stawki VAT"}, 'msef');
    bar->AddItem(menu);
    fWindow->AddChild(bar);
    // A second control that can hold the focus, so that F10 is pressed away from the bar.
    auto* field = new BMenuField(BRect(10, 40, 200, 60), "f", "", new BPopUpMenu("x"));
    fWindow->AddChild(field);
    // Qt gives the keyboard focus only within the active window, so the window is activated and
    // the loop run before setFocus.
    fWindow->Activate();
    kt::RunUntilIdle();
    field->Button()->setFocus();
    QTest::keyClick(field->Button(), Qt::Key_F10);
    kt::RunUntilIdle();
    QMenu* popup = menu->MenuPeer();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    kt::RunUntilIdle();
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{'msef'});
}

TEST_F(MenuTest, MenuFieldLabelLeftOfTheButton)
{
    auto* menu = new BPopUpMenu("");
    AddItems(menu, {"Gotówka", "Przelew"}, 0);
    BMenuField* field = AddField(menu, "Forma płatności: ", BRect(297, 80, 447, 100));
    // The divider is the x, within the field, where the button begins; the label has the space to
    // its left.
    field->SetDivider(110);
    EXPECT_EQ(field->Button()->x(), 110);
    EXPECT_TRUE(field->Button()->IsDropDown());
    EXPECT_FLOAT_EQ(field->Divider(), 110);
}

} // namespace
