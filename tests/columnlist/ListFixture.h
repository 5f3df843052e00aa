/*
 * Puts a live ColumnListView in a window and drives it through Qt events for the list tests. SetUp
 * builds and shows everything, AddRows fills the list, and the click and key helpers act on the Qt
 * peer and then run the loop until idle, so that posted messages have reached the window.
 * RecordingWindow hands the selection and invocation messages to its recorder, and Messages takes
 * them out and leaves the record empty. Texts reads the list's own items while ShownTexts reads
 * the Qt model, so a test can check one against the other.
 */
#pragma once
// A window with one ColumnListView (spacer, hidden id, name, amount) that records
// the list's selection and invocation messages.
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/columnlist/CLVEasyItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BWindow.h"
#include "tests/support/TestSupport.h"

constexpr uint32 kMsgListSelect = 'lsel';
constexpr uint32 kMsgListInvoke = 'linv';

// These numbers must follow the order of the AddColumn calls in SetUp, since rows and helpers
// address columns by them.
enum : int32 { kSpacerColumn = 0, kIdColumn = 1, kNameColumn = 2, kAmountColumn = 3 };

struct Received {
    uint32 what;
    int32 index;
    bool operator==(const Received& o) const { return what == o.what && index == o.index; }
};

inline std::ostream& operator<<(std::ostream& out, const Received& r)
{
    return out << (r.what == kMsgListSelect ? "select " : "invoke ") << r.index;
}

// Records every list message it gets, with its "index" field.
class RecordingHandler {
public:
    void Record(const BMessage* message)
    {
        // Starts at -2, a number no row can have, so it can't be mistaken for a real row.
        int32 index = -2;
        message->FindInt32("index", &index);
        fReceived.push_back({message->what, index});
    }
    std::vector<Received> Take()
    {
        std::vector<Received> taken;
        // The swap leaves the record empty, so the next Take returns only what arrived after this
        // one.
        taken.swap(fReceived);
        return taken;
    }

private:
    std::vector<Received> fReceived;
};

class RecordingWindow : public BWindow {
public:
    RecordingWindow() : BWindow(BRect(100, 100, 599, 399), "list", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        // The two list codes stop here; the rest goes on to BWindow, which keeps its normal
        // handling.
        if (message->what == kMsgListSelect || message->what == kMsgListInvoke)
            fRecorder.Record(message);
        else
            BWindow::MessageReceived(message);
    }
    RecordingHandler fRecorder;
};

// A row that counts its destruction.
class CountedItem : public CLVEasyItem {
public:
    CountedItem(int* destroyed, const char* id, const char* name, const char* amount)
        : CLVEasyItem(0, false, false, 16), fDestroyed(destroyed)
    {
        SetColumnContent(kIdColumn, id);
        SetColumnContent(kNameColumn, name);
        SetColumnContent(kAmountColumn, amount, true, true);
    }
    ~CountedItem() override { ++*fDestroyed; }

private:
    // Points to a counter owned by the fixture, which must outlive the row because the destructor
    // writes through it.
    int* fDestroyed;
};

class ListTest : public ::testing::Test {
protected:
    static constexpr uint32 kSpacerFlags = CLV_NOT_MOVABLE | CLV_NOT_RESIZABLE |
                                           CLV_LOCK_AT_BEGINNING | CLV_MERGE_WITH_RIGHT |
                                           CLV_PUSH_PASS;

    // The selection mode of the list the fixture makes.
    virtual list_view_type ListType() const { return B_SINGLE_SELECTION_LIST; }

    // ListType is called from here and not from a constructor, so an override in a derived fixture
    // takes effect.
    void SetUp() override
    {
        fWindow = new RecordingWindow();
        // The constructor gets the address of fContainer; the view it stores there, not the list
        // itself, is what goes into the window below.
        fList = new ColumnListView(BRect(10, 10, 380, 250), &fContainer, nullptr,
                                   B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE,
                                   ListType(), false, false, true, true,
                                   B_FANCY_BORDER, be_plain_font);
        fList->AddColumn(new CLVColumn(nullptr, 20, kSpacerFlags, 20));
        fList->AddColumn(new CLVColumn("ID", 40, CLV_HIDDEN, 20));
        fList->AddColumn(new CLVColumn("Nazwa", 150, CLV_SORT_KEYABLE | CLV_TELL_ITEMS_WIDTH, 20));
        fList->AddColumn(new CLVColumn("Kwota", 80, CLV_SORT_KEYABLE | CLV_NOT_RESIZABLE, 20));
        fList->SetSelectionMessage(new BMessage(kMsgListSelect));
        fList->SetInvocationMessage(new BMessage(kMsgListInvoke));
        fWindow->ChildRoot()->AddChild(fContainer);
        fWindow->Show();
        kt::RunUntilIdle();
    }

    void TearDown() override
    {
        // A test that quits the window itself must set fWindow to nullptr, or it would be quit a
        // second time here.
        if (fWindow != nullptr) {
            fWindow->Lock();
            fWindow->Quit();
            fWindow = nullptr;
        }
        kt::RunUntilIdle();
    }

    // Appends one row per name; ids are 1, 2, ... and amounts are given or "0".
    void AddRows(const std::vector<std::string>& names,
                 const std::vector<std::string>& amounts = {})
    {
        for (size_t i = 0; i < names.size(); i++) {
            // Numbering goes on from the present count: after three rows the next id is "4". If a
            // row was removed in between, an id can come up twice.
            const std::string id = std::to_string(fList->CountItems() + 1);
            const char* amount = i < amounts.size() ? amounts[i].c_str() : "0";
            fList->AddItem(new CountedItem(&fDestroyed, id.c_str(), names[i].c_str(), amount));
        }
        kt::RunUntilIdle();
    }

    // The texts of a column in list order, and as the peer shows them.
    std::vector<std::string> Texts(int32 column) const
    {
        std::vector<std::string> texts;
        for (const CLVListItem* item : fList->Items())
            texts.push_back(item->ColumnText(column));
        return texts;
    }
    std::vector<std::string> ShownTexts(int32 column) const
    {
        std::vector<std::string> texts;
        const QAbstractItemModel* model = Tree()->model();
        for (int row = 0; row < model->rowCount(); row++)
            texts.push_back(model->index(row, column).data().toString().toStdString());
        return texts;
    }

    // The cast is unchecked, so the list's peer has to be a QTreeView.
    QTreeView* Tree() const { return static_cast<QTreeView*>(fList->Peer()); }
    QModelIndex Cell(int row, int column) const { return Tree()->model()->index(row, column); }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, modifiers,
                          Tree()->visualRect(Cell(row, kNameColumn)).center());
        kt::RunUntilIdle();
    }
    void DoubleClickRow(int row)
    {
        // The point is worked out once, before the first click, so both clicks land on the same
        // spot even if the first one moves the view.
        const QPoint at = Tree()->visualRect(Cell(row, kNameColumn)).center();
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        kt::RunUntilIdle();
    }
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Tree(), key, modifiers);
        kt::RunUntilIdle();
    }
    void ClickHeader(int32 column)
    {
        QHeaderView* header = Tree()->header();
        // Aims at the middle of the section in viewport coordinates, which follow scrolling: a
        // section that starts at 20 and is 150 wide is clicked at x = 95.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        kt::RunUntilIdle();
    }
    std::vector<Received> Messages() { return fWindow->fRecorder.Take(); }

    RecordingWindow* fWindow = nullptr;
    BView* fContainer = nullptr;
    ColumnListView* fList = nullptr;
    int fDestroyed = 0;
};
