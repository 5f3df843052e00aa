#pragma once
// The floor the lists are measured against: a bare Qt window (a tab widget with three
// plain-model tree views, shown offscreen), each list read with one query straight
// through SQLite into QStrings and given to its model in one reset. The invoice list's
// due dates come with its query (a join on the payment terms).
#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
class QTabWidget;
class QTreeView;

// Texts row by row in a fixed column count, shown in the order of a row permutation.
class PlainTableModel : public QAbstractTableModel {
public:
    // numericColumn: the column whose texts are also kept as numbers (parsed once per
    // row when filled), -1 for none.
    PlainTableModel(int columns, int numericColumn);

    // Takes the cells (rows x columns texts) in one model reset.
    void Fill(std::vector<QString> cells);
    // Sorts the rows, stable, ascending, by `column`: the numeric column by its number,
    // any other by Polish collation without case (QCollator sort keys made for the sort).
    void Sort(int column);
    // Back to the order the rows were filled in.
    void Unsort();
    // One row more at the end (cells: one per column), shown at once.
    void AppendRow(const std::vector<QString>& cells);
    // Shows the filled rows `keep` keeps, in filled order.
    void ShowRows(const std::function<bool(int filledRow)>& keep);
    const QString& Cell(int row, int column) const;
    const QString& FilledCell(int filledRow, int column) const
    {
        return fCells[size_t(filledRow) * size_t(fColumns) + size_t(column)];
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void Reorder(std::vector<int> order);

    int fColumns;
    int fNumericColumn;
    std::vector<QString> fCells;
    std::vector<double> fNumbers; // per filled row, when there is a numeric column
    std::vector<int> fOrder;      // shown row -> filled row
};

class ListFloor {
public:
    ListFloor();
    ~ListFloor();
    ListFloor(const ListFloor&) = delete;
    ListFloor& operator=(const ListFloor&) = delete;

    // Reads the three lists from the data file at `path` and shows the window until the
    // views have laid out their rows.
    void Load(const std::string& path);
    // The invoice list read again (one query, one reset) and shown.
    void ReloadInvoices(sqlite3* db);

    // Brings the tab of list `tab` (0 invoices, 1 clients, 2 products) to the front, so
    // that its view lays out and paints what its model does.
    void ShowTab(int tab);

    PlainTableModel& Invoices() { return *fInvoices; }
    PlainTableModel& Clients() { return *fClients; }
    PlainTableModel& Products() { return *fProducts; }

private:
    std::unique_ptr<QTabWidget> fWindow;
    std::unique_ptr<PlainTableModel> fInvoices;
    std::unique_ptr<PlainTableModel> fClients;
    std::unique_ptr<PlainTableModel> fProducts;
};

// Runs the Qt event loop until nothing is pending (twice, for posted layout passes).
void SettleQt();
