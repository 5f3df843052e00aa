// Sorting by a compare function, by header clicks, and the kit's default comparison.
#include "tests/columnlist/ListFixture.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

int sCalls = 0;
int32 sLastColumn = -1;

// Orders by the amount read as a number, as the program's own sort functions do.
int ByNumber(const CLVListItem* a, const CLVListItem* b, int32 column)
{
    sCalls++;
    sLastColumn = column;
    const double x = std::atof(a->ColumnText(column));
    const double y = std::atof(b->ColumnText(column));
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The amount column's number, for the list to sort by directly.
bool AmountNumber(const CLVListItem* item, int32 column, double* number)
{
    if (column != kAmountColumn)
        return false;
    *number = std::atof(item->ColumnText(column));
    return true;
}

} // namespace

using Sorting = ListTest;

TEST_F(Sorting, TextsSortInPolishOrderWithoutCaseAndEqualTextsKeepTheirOrder)
{
    // The Polish alphabet (and the q, v, x of foreign names), small and capital.
    const char* const letters[][2] = {
        {"a", "A"}, {"ą", "Ą"}, {"b", "B"}, {"c", "C"}, {"ć", "Ć"}, {"d", "D"}, {"e", "E"},
        {"ę", "Ę"}, {"f", "F"}, {"g", "G"}, {"h", "H"}, {"i", "I"}, {"j", "J"}, {"k", "K"},
        {"l", "L"}, {"ł", "Ł"}, {"m", "M"}, {"n", "N"}, {"ń", "Ń"}, {"o", "O"}, {"ó", "Ó"},
        {"p", "P"}, {"q", "Q"}, {"r", "R"}, {"s", "S"}, {"ś", "Ś"}, {"t", "T"}, {"u", "U"},
        {"v", "V"}, {"w", "W"}, {"x", "X"}, {"y", "Y"}, {"z", "Z"}, {"ź", "Ź"}, {"ż", "Ż"}};
    const int count = static_cast<int>(std::size(letters));
    // Each letter twice, small first for every other letter, capital first for the rest:
    // a case-blind, stable sort keeps each pair as it came.
    std::vector<std::string> pairs;
    for (int i = 0; i < count; i++) {
        pairs.push_back(letters[i][i % 2]);
        pairs.push_back(letters[i][1 - i % 2]);
    }
    std::vector<std::string> loaded; // the letters from ż back to a
    for (int i = count - 1; i >= 0; i--) {
        loaded.push_back(pairs[size_t(2 * i)]);
        loaded.push_back(pairs[size_t(2 * i + 1)]);
    }
    AddRows(loaded);
    ClickHeader(kNameColumn);
    EXPECT_EQ(Texts(kNameColumn), pairs);
    EXPECT_EQ(ShownTexts(kNameColumn), pairs);
}

TEST_F(Sorting, WordsSortAsInAPolishDictionary)
{
    AddRows({"Żuraw", "zebra", "Łódź", "lody", "Śruba", "sok", "ćma", "cel", "ąb", "Ab",
             "Lublin", "łza", "Zakopane", "Źródło"});
    ClickHeader(kNameColumn);
    EXPECT_EQ(Texts(kNameColumn),
              (std::vector<std::string>{"Ab", "ąb", "cel", "ćma", "lody", "Lublin", "Łódź", "łza",
                                        "sok", "Śruba", "Zakopane", "zebra", "Źródło", "Żuraw"}));
    ClickHeader(kNameColumn);
    EXPECT_EQ(Texts(kNameColumn).front(), "Żuraw");
    EXPECT_EQ(Texts(kNameColumn).back(), "Ab");
}

TEST_F(Sorting, ANumberPerRowSortsLikeTheCompareFunctionItStandsFor)
{
    const std::vector<std::string> names{"a", "b", "c", "d", "e", "f"};
    const std::vector<std::string> amounts{"10.00zł", "9.50zł", "100.00zł", "9.50zł", "-1zł", "10zł"};
    // The list's order with the compare function alone, then with the numbers beside it.
    std::vector<std::vector<std::string>> orders[2];
    for (int withNumbers = 0; withNumbers < 2; withNumbers++) {
        fList->MakeEmpty();
        fList->SetSortFunction(ByNumber, withNumbers ? AmountNumber : nullptr);
        AddRows(names, amounts);
        sCalls = 0;
        ClickHeader(kAmountColumn);
        orders[withNumbers].push_back(Texts(kNameColumn));
        ClickHeader(kAmountColumn);
        orders[withNumbers].push_back(Texts(kNameColumn));
        if (withNumbers) {
            EXPECT_EQ(sCalls, 0); // the numbers did the sorting
        }
    }
    EXPECT_EQ(orders[0][0], (std::vector<std::string>{"e", "b", "d", "a", "f", "c"}));
    EXPECT_EQ(orders[0][1], (std::vector<std::string>{"c", "a", "f", "b", "d", "e"}));
    EXPECT_EQ(orders[1], orders[0]);
    // Other columns still go through the compare function.
    ClickHeader(kNameColumn);
    EXPECT_GT(sCalls, 0);
    // Setting a compare function again forgets the numbers given with the old one.
    fList->SetSortFunction(ByNumber);
    sCalls = 0;
    ClickHeader(kAmountColumn);
    EXPECT_GT(sCalls, 0);
}

TEST_F(Sorting, HeaderClickSortsWithTheFunctionAndASecondClickReverses)
{
    fList->SetSortFunction(ByNumber);
    AddRows({"a", "b", "c", "d"}, {"10.00zł", "9.50zł", "100.00zł", "9.50zł"});
    sCalls = 0;
    ClickHeader(kAmountColumn);
    EXPECT_GT(sCalls, 0);
    EXPECT_EQ(sLastColumn, kAmountColumn);
    // Stable: the two 9.50 rows keep their order.
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(ShownTexts(kNameColumn), Texts(kNameColumn));
    EXPECT_EQ(fList->SortKey(), kAmountColumn);
    EXPECT_EQ(Tree()->header()->sortIndicatorSection(), kAmountColumn);

    ClickHeader(kAmountColumn);
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_FALSE(fList->SortAscending());
    EXPECT_EQ(Tree()->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    fList->SetSortFunction(nullptr); // back to the kit's text comparison
    ClickHeader(kNameColumn);        // another column: ascending again
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(fList->SortAscending());
}

TEST_F(Sorting, TheKitsTextOrdersPlaceEmptyCellsAndSortFromAnyPreviousOrder)
{
    struct Case {
        CLVCompareFuncPtr compare;
        CLVCompareFuncPtr textOrder;
        std::vector<std::string> ascending, descending;
    };
    // Names b "" a "" c (amounts 5 4 3 2 1), first sorted by amount, so that the name sort
    // starts from another order: "c" "" "a" "" "b" with the empty ones' places 1 and 3.
    const Case cases[] = {
        // Empty equals any row: the empty cells keep their places, the others sort around.
        {nullptr, nullptr, {"a", "", "b", "", "c"}, {"c", "", "b", "", "a"}},
        {ColumnListView::CompareEmptyFirst, nullptr, {"", "", "a", "b", "c"},
         {"c", "b", "a", "", ""}},
        // A function of the caller's that orders texts as CompareEmptyFirst, said so.
        {ByNumber, ColumnListView::CompareEmptyFirst, {"", "", "a", "b", "c"},
         {"c", "b", "a", "", ""}},
    };
    for (const Case& c : cases) {
        fList->MakeEmpty();
        fList->SetSortFunction(c.compare, AmountNumber, c.textOrder);
        AddRows({"b", "", "a", "", "c"}, {"5", "4", "3", "2", "1"});
        ClickHeader(kAmountColumn);
        ASSERT_EQ(Texts(kNameColumn), (std::vector<std::string>{"c", "", "a", "", "b"}));
        sCalls = 0;
        ClickHeader(kNameColumn);
        EXPECT_EQ(Texts(kNameColumn), c.ascending);
        ClickHeader(kNameColumn);
        EXPECT_EQ(Texts(kNameColumn), c.descending);
        EXPECT_EQ(ShownTexts(kNameColumn), c.descending);
        EXPECT_EQ(sCalls, 0) << "the keys did the sorting";
    }
}

TEST_F(Sorting, ColumnsThatAreNotSortableIgnoreClicks)
{
    AddRows({"b", "a"});
    ClickHeader(kSpacerColumn);
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(fList->SortKey(), -1);
    EXPECT_EQ(Tree()->header()->sortIndicatorSection(), -1);
}

TEST_F(Sorting, TheSelectedRowStaysSelectedWithoutAMessage)
{
    AddRows({"c", "a", "b"});
    fList->Select(0); // "c"
    kt::RunUntilIdle();
    Messages();
    ClickHeader(kNameColumn);
    EXPECT_EQ(fList->CurrentSelection(), 2);
    EXPECT_STREQ(fList->ItemAt(2)->ColumnText(kNameColumn), "c");
    EXPECT_TRUE(fList->ItemAt(2)->IsSelected());
    ASSERT_EQ(Tree()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(Tree()->selectionModel()->selectedRows().first().row(), 2);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Sorting, RowsAddedAfterASortStayWhereTheyArePut)
{
    AddRows({"b", "a"});
    ClickHeader(kNameColumn);
    AddRows({"0"});
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"a", "b", "0"}));
    EXPECT_EQ(Tree()->header()->sortIndicatorSection(), -1);
    ClickHeader(kNameColumn); // the order was broken: ascending, not reversed
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"0", "a", "b"}));

    fList->MakeEmpty();
    AddRows({"z", "y"}); // a reload comes back in loading order
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"z", "y"}));
}

TEST_F(Sorting, SortItemsUsesTheChosenKeyAndDirection)
{
    AddRows({"b", "c", "a"}, {"1", "3", "2"});
    fList->SortItems(); // no key yet
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"b", "c", "a"}));
    fList->SetSortKey(kIdColumn, false); // a hidden column sorts too
    fList->SortItems();
    EXPECT_EQ(Texts(kIdColumn), (std::vector<std::string>{"3", "2", "1"}));
    fList->SetSortFunction(ByNumber);
    fList->SetSortKey(kAmountColumn);
    fList->SortItems();
    EXPECT_EQ(Texts(kNameColumn), (std::vector<std::string>{"b", "a", "c"}));
    kt::RunUntilIdle();
    EXPECT_EQ(ShownTexts(kNameColumn), Texts(kNameColumn));
}

struct CompareCase {
    const char* a;
    const char* b;
    int sign;
};

void PrintTo(const CompareCase& c, std::ostream* out)
{
    *out << (*c.a != '\0' ? c.a : "empty") << "_vs_" << (*c.b != '\0' ? c.b : "empty");
}

class DefaultCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(DefaultCompare, ComparesTextsInPolishOrderWithoutCase)
{
    const CompareCase& c = GetParam();
    CLVEasyItem a, b;
    a.SetColumnContent(2, c.a);
    b.SetColumnContent(2, c.b);
    const int result = ColumnListView::DefaultCompare(&a, &b, 2);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
}

INSTANTIATE_TEST_SUITE_P(
    Sorting, DefaultCompare,
    ::testing::Values(CompareCase{"abc", "ABC", 0}, CompareCase{"abc", "ABD", -1},
                      CompareCase{"Zeta", "alpha", 1}, CompareCase{"ab", "abc", -1},
                      CompareCase{"", "x", 0}, CompareCase{"x", "", 0},
                      // Polish letters stand after their base letter, before the next one;
                      // their case does not count either.
                      CompareCase{"Łódź", "zakop", -1}, CompareCase{"ą", "Ł", -1},
                      CompareCase{"Ą", "ą", 0}, CompareCase{"Łza", "lza", 1},
                      CompareCase{"lżej", "łza", -1}, CompareCase{"[", "a", -1}));

// The darkest grey level of a rectangle of a widget's picture.
static int DarkestIn(QWidget* widget, QRect part)
{
    const QImage picture = widget->grab().toImage();
    int darkest = 255;
    part = part.intersected(picture.rect());
    for (int y = part.top(); y <= part.bottom(); y++) {
        for (int x = part.left(); x <= part.right(); x++)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    }
    return darkest;
}

TEST_F(Sorting, TheSortArrowStandsAboveTheLabelAndTakesNoRoomFromIt)
{
    AddRows({"b", "a"}, {"2", "1"});
    QHeaderView* header = Tree()->header();
    // A label that just fits its narrow column, as "Wystawiono" in the invoice list.
    header->resizeSection(kAmountColumn, header->fontMetrics().horizontalAdvance("Kwota") + 12);
    kt::RunUntilIdle();
    const int left = header->sectionViewportPosition(kAmountColumn);
    const int width = header->sectionSize(kAmountColumn);
    const QRect arrowPlace(left + width / 2 - 4, 1, 9, 4);
    const QImage before = header->grab().toImage();

    ClickHeader(kAmountColumn);
    ASSERT_EQ(header->sortIndicatorSection(), kAmountColumn);
    EXPECT_LT(DarkestIn(header, arrowPlace), 120) << "the arrow shows on the top edge";
    // The label is drawn as before: nothing of it gave way to the arrow.
    const QImage after = header->grab().toImage();
    for (int y = arrowPlace.bottom() + 2; y < header->height() - 1; y++) {
        for (int x = left + 1; x < left + width - 1; x++)
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    }
}
