#pragma once
class CLVListItem;
class CLVTextArena;
class ColumnListView;

// One load of a list: the rows made for it keep their texts in one arena between them
// (Arena()), are appended as they come, and are shown in one go when the fill ends.
//
//   CLVListFill fill(list);
//   for (each record) fill.Add(new MyItem(fill.Arena(), ...));
class CLVListFill {
public:
    explicit CLVListFill(ColumnListView* list);
    // Ends the fill: the list shows its rows.
    ~CLVListFill();
    CLVListFill(const CLVListFill&) = delete;
    CLVListFill& operator=(const CLVListFill&) = delete;

    // The arena for the next row: the fill's, or a new one when it is nearly full.
    CLVTextArena* Arena();
    // Appends the row to the list (which owns it). Null is ignored.
    void Add(CLVListItem* row);

private:
    ColumnListView* fList;
    CLVTextArena* fArena = nullptr;
};
