// Columns: hidden, widths and minimums, fixed, locked; cells: alignment, truncation;
// the list's frame and fonts.
#include "tests/columnlist/ListFixture.h"

#include <QImage>

#include "platform/columnlist/CLVItemDelegate.h"

using Columns = ListTest;

// Hiding affects only the header section: the row still gives its id text, so code can read the
// key of a row that the user never sees.
TEST_F(Columns, HiddenColumnsAreNotShownButKeepTheirTexts)
{
    AddRows({"a"});
    QHeaderView* header = Tree()->header();
    EXPECT_TRUE(header->isSectionHidden(kIdColumn));
    EXPECT_FALSE(header->isSectionHidden(kSpacerColumn));
    EXPECT_FALSE(header->isSectionHidden(kNameColumn));
    EXPECT_FALSE(header->isSectionHidden(kAmountColumn));
    EXPECT_FALSE(fList->ColumnAt(kIdColumn)->IsShown());
    EXPECT_STREQ(fList->ItemAt(0)->ColumnText(kIdColumn), "1");
}

TEST_F(Columns, WidthsAreRaisedToTheMinimum)
{
    // The last argument is the minimum. The constructor already applies it: 0 becomes 20 here, and
    // 45 becomes 50 for the next column.
    auto* narrow = new CLVColumn("PKWiU", 0, CLV_HIDDEN, 20);
    EXPECT_EQ(narrow->Width(), 20);
    auto* vat = new CLVColumn("VAT %", 45, CLV_SORT_KEYABLE, 50);
    EXPECT_TRUE(fList->AddColumn(vat));
    EXPECT_TRUE(fList->AddColumn(narrow));
    // A column belongs to one list at a time, so adding it again is refused, as is a null one. The
    // count below is therefore the four columns of the fixture plus two.
    EXPECT_FALSE(fList->AddColumn(vat)); // already in a list
    EXPECT_FALSE(fList->AddColumn(nullptr));
    EXPECT_EQ(fList->CountColumns(), 6);
    EXPECT_EQ(vat->Width(), 50);
    // The fixture's columns take sections 0 to 3, so the first one added here is section 4.
    EXPECT_EQ(Tree()->header()->sectionSize(4), 50);
    EXPECT_EQ(vat->Parent(), fList);

    // SetWidth keeps to the same minimum, 10 giving 50, while 70 is above it and goes through to
    // the header.
    vat->SetWidth(10);
    EXPECT_EQ(vat->Width(), 50);
    vat->SetWidth(70);
    EXPECT_EQ(Tree()->header()->sectionSize(4), 70);
}

TEST_F(Columns, TheUserResizesOnlyResizableColumnsAndNotBelowTheMinimum)
{
    QHeaderView* header = Tree()->header();
    EXPECT_EQ(header->sectionResizeMode(kSpacerColumn), QHeaderView::Fixed);
    EXPECT_EQ(header->sectionResizeMode(kAmountColumn), QHeaderView::Fixed);
    EXPECT_EQ(header->sectionResizeMode(kNameColumn), QHeaderView::Interactive);
    EXPECT_EQ(header->sectionSize(kNameColumn), 150);

    header->resizeSection(kNameColumn, 200); // as a drag of the divider does
    EXPECT_EQ(fList->ColumnAt(kNameColumn)->Width(), 200);
    // The minimum works in both directions: the header section stops at 20 instead of 5, and the
    // column object is told 20, not the width that was asked for.
    header->resizeSection(kNameColumn, 5);
    EXPECT_EQ(header->sectionSize(kNameColumn), 20);
    EXPECT_EQ(fList->ColumnAt(kNameColumn)->Width(), 20);
}

// Moves are made through the header, as a drag would make them, and are checked by visual
// position, since the logical index of a column does not change when it moves.
TEST_F(Columns, LockedAndFixedColumnsStayWhereTheyAre)
{
    QHeaderView* header = Tree()->header();
    header->moveSection(header->visualIndex(kSpacerColumn), 3); // the spacer may not move
    EXPECT_EQ(header->visualIndex(kSpacerColumn), 0);
    // Dropping the amount column at 0 would push the spacer to 1, so the whole move must come to
    // nothing and the amount column stays last, at 3.
    header->moveSection(header->visualIndex(kAmountColumn), 0); // nor be passed
    EXPECT_EQ(header->visualIndex(kSpacerColumn), 0);
    EXPECT_EQ(header->visualIndex(kAmountColumn), 3);
    // Position 1 is just behind the spacer, the first place where a movable column may land.
    header->moveSection(header->visualIndex(kAmountColumn), 1); // a movable column moves
    EXPECT_EQ(header->visualIndex(kAmountColumn), 1);
    EXPECT_EQ(header->visualIndex(kSpacerColumn), 0);
}

// Exposes the style option the delegate prepares for a cell.
class OptionProbe : public CLVItemDelegate {
public:
    OptionProbe() : CLVItemDelegate(nullptr) {}
    // initStyleOption is protected in Qt's delegates, so it takes a subclass to call it. The
    // option comes back filled in for the cell without anything being painted.
    QStyleOptionViewItem For(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option;
    }
};

TEST_F(Columns, CellsAreAlignedAndTruncatedAsTheRowSays)
{
    AddRows({"a"});
    auto* row = static_cast<CLVEasyItem*>(fList->ItemAt(0));
    // The false turns truncation off for this cell alone. It should then be drawn without an
    // ellipsis (ElideNone), while the amount cell of the same row still elides at the right.
    row->SetColumnContent(kNameColumn, "a rather long name that does not fit", false);
    fList->InvalidateItem(0);
    OptionProbe probe;
    const QStyleOptionViewItem amount = probe.For(Cell(0, kAmountColumn));
    EXPECT_TRUE(amount.displayAlignment & Qt::AlignRight);
    EXPECT_EQ(amount.textElideMode, Qt::ElideRight);
    const QStyleOptionViewItem name = probe.For(Cell(0, kNameColumn));
    EXPECT_TRUE(name.displayAlignment & Qt::AlignLeft);
    EXPECT_EQ(name.textElideMode, Qt::ElideNone);
}

// The leftmost and rightmost dark pixel columns of a cell as drawn.
std::pair<int, int> InkSpan(QTreeView* tree, const QModelIndex& index)
{
    // The viewport is grabbed, not the whole tree, because visualRect gives viewport coordinates.
    // They match image pixels as long as the device pixel ratio is 1.
    const QImage image = tree->viewport()->grab().toImage();
    const QRect cell = tree->visualRect(index);
    int first = -1, last = -1;
    for (int x = cell.left(); x <= cell.right(); x++) {
        for (int y = cell.top(); y <= cell.bottom(); y++) {
            // One dark pixel is enough to count a column of pixels, so the scan goes on to the
            // next x. `first` is set once and `last` follows each hit; a cell with no ink gives
            // {-1, -1}.
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x - cell.left();
                last = x - cell.left();
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(Columns, RightJustifiedTextIsDrawnAgainstTheRightEdge)
{
    AddRows({"a", "b"}, {"5", "5"});
    // Setting the text again without flags leaves it left-justified, so the two rows show the same
    // "5" and differ only in alignment.
    static_cast<CLVEasyItem*>(fList->ItemAt(1))->SetColumnContent(kAmountColumn, "5");
    fList->InvalidateItem(1);
    kt::RunUntilIdle();
    const int width = Tree()->visualRect(Cell(0, kAmountColumn)).width();
    const auto right = InkSpan(Tree(), Cell(0, kAmountColumn));
    const auto left = InkSpan(Tree(), Cell(1, kAmountColumn));
    // A blank cell reports -1, which would pass the "less than half the width" check below, so ink
    // must be proved first.
    ASSERT_GE(right.first, 0);
    ASSERT_GE(left.first, 0);
    EXPECT_GT(right.first, width / 2);
    EXPECT_LT(left.second, width / 2);
}

// The list adds its border on every side and 14 for each scroll bar it has, so the frame ends up
// larger than the rectangle passed in.
TEST_F(Columns, TheListGrowsByItsBorderAndScrollBarAndIsItsOwnContainer)
{
    EXPECT_EQ(fContainer, fList);
    EXPECT_EQ(fList->Frame(), BRect(8, 8, 396, 252)); // fancy border 2, vertical bar 14
    EXPECT_EQ(Tree()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Tree()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    BView* container = nullptr;
    ColumnListView plain(BRect(0, 0, 99, 49), &container, "plain", B_FOLLOW_NONE, 0,
                         B_SINGLE_SELECTION_LIST, false, true, true, true, B_PLAIN_BORDER);
    // Plain border 1 and both bars: left and top 0 - 1 = -1, right 99 + 1 + 14 = 114, bottom 49 +
    // 1 + 14 = 64.
    EXPECT_EQ(plain.Frame(), BRect(-1, -1, 114, 64));
}

TEST_F(Columns, RowsUseTheViewFontAndLabelsTheLabelFont)
{
    // Only the rows follow the view's font size; the header must still have the size and family of
    // be_plain_font.
    fList->SetFontSize(11);
    EXPECT_EQ(Tree()->font().pixelSize(), 11);
    EXPECT_EQ(Tree()->header()->font().pixelSize(), int(be_plain_font->Size()));
    EXPECT_EQ(Tree()->header()->font().family(), QString(be_plain_font->Family()));
}
