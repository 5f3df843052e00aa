// The chooser: a list of choices opened from a small button, found by typing, taken by the
// keyboard or the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <string>
#include <vector>

#include "platform/interface/BChooserField.h"
#include "tests/controls/ControlsWindow.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr uint32 kMsgProduct = 'sepr';

class ChooserFieldTest : public kt::GuiTest {
protected:
    void SetUp() override
    {
        fWindow = new ControlsWindow();
        fChooser = new BChooserField(BRect(10, 20, 20, 40), "fkod", "kod", new BMessage(kMsgProduct));
        // The choices are given unsorted on purpose of the order test. Indexes in the tests are
        // sorted positions: LIN is 0, ŁĄK is 1 and ZAK is 4.
        fChooser->SetChoices({{"ŚR-6", "Śruba M6"},
                              {"MÜL", "Müller GmbH – usługa"},
                              {"ŁĄK", "Łącznik świecznikowy"},
                              {"LIN", "Linka stalowa"},
                              {"ZAK", "Zakład"}});
        fWindow->AddChild(fChooser);
        kt::RunUntilIdle();
    }

    // The rows the open list shows.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> rows;
        const QAbstractItemModel* model = fChooser->List()->model();
        for (int row = 0; row < model->rowCount(); row++)
            rows.push_back(model->index(row, 0).data().toString().toStdString());
        return rows;
    }

    void OpenByClick()
    {
        kt::Click(fChooser);
        kt::RunUntilIdle();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(fChooser->IsOpen());
    }

    void Key(Qt::Key key)
    {
        // Keys go to the search field, also the arrows and Enter that act on the list, because
        // that is where the focus is while the list is open.
        QTest::keyClick(fChooser->SearchField(), key);
        kt::RunUntilIdle();
    }

    // The chosen message's "index", or -2 when nothing was posted.
    int32 Posted()
    {
        // Taking the codes empties the window's record, so a second call without a new choice
        // gives -2. The number returned is the chooser's mark at this moment.
        const std::vector<uint32> codes = fWindow->TakeCodes();
        if (codes.empty())
            return -2;
        EXPECT_EQ(codes, std::vector<uint32>{kMsgProduct});
        return fChooser->Marked();
    }

    ControlsWindow* fWindow = nullptr;
    BChooserField* fChooser = nullptr;
};

TEST_F(ChooserFieldTest, ChoicesStandInPolishOrderWithTheirDetail)
{
    std::vector<std::string> labels;
    for (int32 i = 0; i < fChooser->CountChoices(); i++)
        labels.push_back(fChooser->LabelAt(i));
    // Byte order would put Ł and Ś after Z.
    EXPECT_EQ(labels, (std::vector<std::string>{"LIN", "ŁĄK", "MÜL", "ŚR-6", "ZAK"}));
    OpenByClick();
    // A row is the label, three spaces and the detail; the other tests compare with the same form.
    EXPECT_EQ(Shown().front(), "LIN   Linka stalowa");
    EXPECT_EQ(fChooser->SearchField(), QApplication::focusWidget()) << "typing goes to the search";
}

TEST_F(ChooserFieldTest, TypingFindsWithoutCaseOrAccentsAndEnterTakesTheFirst)
{
    struct Case {
        const char* typed;
        std::vector<std::string> shown;
    };
    // Both the label and the detail are searched: "l" finds MÜL by its label and ZAK by the ł of
    // "Zakład", while "Śruba M6" has no l in either part.
    const Case cases[] = {
        {"łą", {"ŁĄK   Łącznik świecznikowy", "ZAK   Zakład"}}, // "la" is in "zaklad" too
        {"LACZ", {"ŁĄK   Łącznik świecznikowy"}},
        {"muller", {"MÜL   Müller GmbH – usługa"}},
        {"śruba", {"ŚR-6   Śruba M6"}},
        {"l", {"LIN   Linka stalowa", "ŁĄK   Łącznik świecznikowy", "MÜL   Müller GmbH – usługa",
               "ZAK   Zakład"}},
        {"xyz", {}},
    };
    // One chooser serves all the cases, so they also need the search to start empty at each
    // opening; text left from the last round would spoil the next result.
    for (const Case& c : cases) {
        OpenByClick();
        kt::Type(fChooser->SearchField(), c.typed);
        kt::RunUntilIdle();
        EXPECT_EQ(Shown(), c.shown) << "typed: " << c.typed;
        Key(Qt::Key_Return);
        if (c.shown.empty()) {
            EXPECT_TRUE(fChooser->IsOpen()) << "nothing to take";
            EXPECT_EQ(Posted(), -2);
            // Enter took nothing and the list is still open, so it is closed here for the next
            // round's click to open it again.
            Key(Qt::Key_Escape);
            continue;
        }
        EXPECT_FALSE(fChooser->IsOpen());
        // Rebuilds the row text from the marked choice to show that Enter took the first row
        // found, not the row marked in an earlier round.
        EXPECT_EQ(std::string(fChooser->MarkedLabel()) + "   " + fChooser->DetailAt(fChooser->Marked()),
                  c.shown.front());
        EXPECT_NE(Posted(), -2);
    }
}

TEST_F(ChooserFieldTest, ArrowsMoveFromTheMarkedChoiceEscapeAndClicksAsAMenu)
{
    OpenByClick(); // nothing marked: Down takes the first
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(Posted(), 0);
    OpenByClick(); // the marked one is current: Down goes to the next
    EXPECT_EQ(fChooser->List()->currentIndex().row(), 0);
    // From row 0 the keys go to 1, 2 and back to 1, so Enter takes ŁĄK.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    EXPECT_EQ(Posted(), 1);
    EXPECT_STREQ(fChooser->MarkedLabel(), "ŁĄK");

    OpenByClick();
    Key(Qt::Key_Escape); // closes, takes nothing
    EXPECT_FALSE(fChooser->IsOpen());
    EXPECT_EQ(Posted(), -2);
    // Escape also keeps the earlier mark.
    EXPECT_EQ(fChooser->Marked(), 1);

    OpenByClick(); // a click on a row takes it
    QListView* list = fChooser->List();
    // Row 4 is the last of the five, away from the marked row 1, so the mark can only come from
    // the click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(4, 0)).center());
    kt::RunUntilIdle();
    EXPECT_EQ(Posted(), 4);
    EXPECT_FALSE(fChooser->IsOpen());

    fChooser->SetEnabled(false);
    kt::Click(fChooser);
    kt::RunUntilIdle();
    EXPECT_FALSE(fChooser->IsOpen());
}

} // namespace
