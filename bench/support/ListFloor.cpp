/*
 * Reads invoices, clients and products straight from SQLite into flat vectors of display texts and
 * shows them in three tree views. ListFloor::Load runs one query per list, hands each vector to
 * its PlainTableModel and shows the window once all three are filled. A model leaves its cells
 * where they were filled; sorting and filtering change only fOrder, through which Cell finds a
 * shown row. Each reader must push exactly as many cells per row as its model has columns, or all
 * later rows shift.
 */
#include "bench/support/ListFloor.h"

#include <QApplication>
#include <QCollator>
#include <QLocale>
#include <QTabWidget>
#include <QTreeView>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "store/AmountRules.h"
#include "store/DateRules.h"

namespace {

// The left join keeps an invoice whose payment term has no row in dni; its ile then comes back as
// NULL.
const char* const kInvoiceQuery =
    "SELECT d.id, d.numer, d.data_wystawienia, d.suma_brutto, d.nabywca_nazwa, t.ile "
    "FROM documents d LEFT JOIN dni t ON t.id = d.termin ORDER BY d.id";
const char* const kClientQuery = "SELECT symbol, firma, miasto, nip, id FROM clients";
const char* const kProductQuery = "SELECT kod, nazwa, netto, vat, id, pkwiu FROM products";

// A column's text, with NULL turned into an empty string. The pointer belongs to SQLite and lasts
// only until the next step or finalize, so callers copy it into a QString or std::string at once
// or within the same row.
const char* Text(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Steps through `sql`, appending the cells `row` makes of each result row.
template <typename Row> std::vector<QString> ReadRows(sqlite3* db, const char* sql, Row row)
{
    std::vector<QString> cells;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        std::abort();
    while (sqlite3_step(statement) == SQLITE_ROW)
        row(statement, cells);
    sqlite3_finalize(statement);
    return cells;
}

// Eight cells per invoice: an empty one, id, number, issue date, total, buyer, due date and an
// empty one. The total lands at index 4, the numeric column the constructor names. An invoice with
// no issue date gets an empty due date, since there is no day to count the term from.
std::vector<QString> ReadInvoices(sqlite3* db)
{
    return ReadRows(db, kInvoiceQuery, [](sqlite3_stmt* s, std::vector<QString>& cells) {
        const char* issued = Text(s, 2);
        const char* total = Text(s, 3);
        std::string due;
        if (*issued != '\0')
            due = GetDateSet(issued, ReadWholeNumber(Text(s, 5)));
        cells.push_back(QString());
        cells.push_back(QString::fromUtf8(Text(s, 0)));
        cells.push_back(QString::fromUtf8(Text(s, 1)));
        cells.push_back(QString::fromUtf8(issued));
        cells.push_back(*total ? QString::fromUtf8(total) + QStringLiteral("zł") : QString());
        cells.push_back(QString::fromUtf8(Text(s, 4)));
        cells.push_back(QString::fromStdString(due));
        cells.push_back(QString()); // "KSeF": nothing sent yet
    });
}

// The id is read last but stored second, behind the empty first cell, so that the cells line up
// with the other two lists.
std::vector<QString> ReadClients(sqlite3* db)
{
    return ReadRows(db, kClientQuery, [](sqlite3_stmt* s, std::vector<QString>& cells) {
        cells.push_back(QString());
        cells.push_back(QString::fromUtf8(Text(s, 4)));
        for (int column = 0; column < 4; column++)
            cells.push_back(QString::fromUtf8(Text(s, column)));
    });
}

std::vector<QString> ReadProducts(sqlite3* db)
{
    return ReadRows(db, kProductQuery, [](sqlite3_stmt* s, std::vector<QString>& cells) {
        const std::string rate = Text(s, 3);
        cells.push_back(QString());
        cells.push_back(QString::fromUtf8(Text(s, 4)));
        cells.push_back(QString::fromUtf8(Text(s, 0)));
        cells.push_back(QString::fromUtf8(Text(s, 1)));
        cells.push_back(QString::fromStdString(FormatAmount(ReadAmount(Text(s, 2))) + " "));
        // Only a numeric rate takes a percent sign: "23" becomes "23%  ", while "zw" becomes "zw
        // ".
        cells.push_back(QString::fromStdString(rate == "zw" ? rate + "  " : rate + "%  "));
        cells.push_back(QString::fromUtf8(Text(s, 5)));
    });
}

// The view has no parent yet; addTab gives it one. Uniform row heights let it measure one row
// instead of all of them, which matters with a million rows.
QTreeView* MakeView(QAbstractItemModel* model)
{
    auto* view = new QTreeView();
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setModel(model);
    return view;
}

} // namespace

void SettleQt()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

PlainTableModel::PlainTableModel(int columns, int numericColumn)
    : fColumns(columns), fNumericColumn(numericColumn)
{
}

// The row count follows from the cell count: 24 cells in 8 columns make 3 rows, shown as 0, 1, 2.
// Any earlier sort or filter is dropped.
void PlainTableModel::Fill(std::vector<QString> cells)
{
    beginResetModel();
    fCells = std::move(cells);
    const int rows = int(fCells.size()) / fColumns;
    fOrder.resize(size_t(rows));
    std::iota(fOrder.begin(), fOrder.end(), 0);
    fNumbers.clear();
    if (fNumericColumn >= 0) {
        fNumbers.reserve(size_t(rows));
        for (int row = 0; row < rows; row++) {
            const QByteArray text = fCells[size_t(row) * fColumns + fNumericColumn].toUtf8();
            fNumbers.push_back(ReadAmount(text.constData()));
        }
    }
    endResetModel();
}

// The sort works on a copy of the current order, so rows that compare equal stay as the previous
// sort left them: invoices sorted by column 5 and then by column 3 are ordered by buyer within
// each date.
void PlainTableModel::Sort(int column)
{
    std::vector<int> order = fOrder;
    if (column == fNumericColumn) {
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return fNumbers[size_t(a)] < fNumbers[size_t(b)]; });
    } else {
        QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const int rows = int(fOrder.size());
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(rows));
        for (int row = 0; row < rows; row++)
            keys.push_back(collator.sortKey(fCells[size_t(row) * fColumns + column]));
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
            return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
        });
    }
    Reorder(std::move(order));
}

void PlainTableModel::Unsort()
{
    std::vector<int> order(fOrder.size());
    std::iota(order.begin(), order.end(), 0);
    Reorder(std::move(order));
}

// Cells missing at the end are filled with empty texts and surplus ones are ignored, which keeps
// the row length fixed. The shown and filled positions can differ: with 5 rows filled and 2 shown,
// the new row is shown row 2 but filled row 5.
void PlainTableModel::AppendRow(const std::vector<QString>& cells)
{
    const int row = int(fOrder.size());
    beginInsertRows(QModelIndex(), row, row);
    const int filled = int(fCells.size()) / fColumns;
    for (int column = 0; column < fColumns; column++)
        fCells.push_back(column < int(cells.size()) ? cells[size_t(column)] : QString());
    fOrder.push_back(filled);
    if (fNumericColumn >= 0)
        fNumbers.push_back(0);
    endInsertRows();
}

// Tests every filled row, hidden ones included, so a new filter replaces the last one instead of
// narrowing it. The order of an earlier sort is lost.
void PlainTableModel::ShowRows(const std::function<bool(int filledRow)>& keep)
{
    std::vector<int> shown;
    const int rows = int(fCells.size()) / fColumns;
    for (int row = 0; row < rows; row++) {
        if (keep(row))
            shown.push_back(row);
    }
    beginResetModel();
    fOrder = std::move(shown);
    endResetModel();
}

void PlainTableModel::Reorder(std::vector<int> order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    fOrder = std::move(order);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Goes from the shown row to the filled one: with 8 columns and fOrder {2, 0, 1}, shown row 0,
// column 4 is cell 2 * 8 + 4 = 20.
const QString& PlainTableModel::Cell(int row, int column) const
{
    return fCells[size_t(fOrder[size_t(row)]) * fColumns + column];
}

// A valid parent is a row, and rows have no children here; the tree stays flat.
int PlainTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fOrder.size());
}

int PlainTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fColumns;
}

QVariant PlainTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return Cell(index.row(), index.column());
}

// The tab widget owns the views, but setModel takes no ownership, so the models stay with this
// object.
ListFloor::ListFloor()
    : fWindow(std::make_unique<QTabWidget>()),
      fInvoices(std::make_unique<PlainTableModel>(8, 4)),
      fClients(std::make_unique<PlainTableModel>(6, -1)),
      fProducts(std::make_unique<PlainTableModel>(7, 4))
{
    fWindow->resize(740, 550);
    fWindow->addTab(MakeView(fInvoices.get()), "Dokumenty");
    fWindow->addTab(MakeView(fClients.get()), "Kontrahenci");
    fWindow->addTab(MakeView(fProducts.get()), "Produkty / Usługi");
}

ListFloor::~ListFloor() = default;

void ListFloor::Load(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    fInvoices->Fill(ReadInvoices(db));
    fClients->Fill(ReadClients(db));
    fProducts->Fill(ReadProducts(db));
    // The models hold their own copies of the texts, so the database can be closed before anything
    // is painted.
    sqlite3_close(db);
    fWindow->show();
    SettleQt();
}

void ListFloor::ShowTab(int tab)
{
    fWindow->setCurrentIndex(tab);
    SettleQt();
}

void ListFloor::ReloadInvoices(sqlite3* db)
{
    fInvoices->Fill(ReadInvoices(db));
    SettleQt();
}
