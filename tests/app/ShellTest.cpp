/*
 * Seeds an invoicing data file, opens the main window over it and reads or selects rows in its
 * lists. Rows go in before the window opens; after that a test picks a row by id and sends the
 * command that works on it.
 */
#include "tests/app/ShellTest.h"

#include "app/CMainWindow.h"
#include "platform/columnlist/ColumnListView.h"

void ShellTest::InsertFixtureRows()
{
    // Each total is its lines' net plus VAT, so change them together: (500.00 + 503.66) x 1.23 =
    // 1234.50, 80.49 x 1.23 = 99.00, and the 'zw' line stays 5.10.
    fData.Exec(
        "INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, nabywca_nazwa, termin)"
        " VALUES (1, '0001/2006', '1234.50', '2006-12-25', 'Łódź Handel Sp. z o.o.', '2'),"
        "        (2, '0010/2006', '99.00', '2006-12-30', NULL, '0'),"
        "        (3, '0002/2006', '5.10', '2007-1-5', 'Żabka', '9');"
        "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, suma_netto, vat)"
        " VALUES (1, 'Śruba', '2', '500.00', '23'), (1, 'Usługa', '1', '503.66', '23'),"
        "        (2, 'Klej', '1', '80.49', '23'), (3, 'Nakrętka', '1', '5.10', 'zw');"
        "INSERT INTO clients (id, firma, symbol, miasto, nip)"
        " VALUES (1, 'Zakład Łąka', 'abc', 'Kraków', '123-45-67-890'),"
        "        (2, 'Alfa', 'ABD', NULL, NULL),"
        "        (3, 'Beta', NULL, 'Gdańsk', '555'),"
        "        (4, 'gamma', 'ABC', 'Łódź', '777');"
        "INSERT INTO products (id, kod, nazwa, netto, vat, pkwiu)"
        " VALUES (1, 'P1', 'Śruba M6', '12.5', '23', '25.94'),"
        "        (2, 'p2', 'Nakrętka', '7', '8', NULL),"
        "        (3, 'P3', 'Usługa', '12,50', 'zw', ''),"
        "        (4, 'P4', 'Klej', '10', '0', '20.52');");
}

CMainWindow* ShellTest::OpenMainWindow()
{
    auto* window = new CMainWindow();
    window->Show();
    kt::RunUntilIdle();
    return window;
}

std::vector<std::string> ShellTest::Column(const ColumnListView* list, int32 column)
{
    std::vector<std::string> texts;
    for (int32 i = 0; i < list->CountItems(); ++i)
        texts.push_back(list->ItemAt(i)->ColumnText(column));
    return texts;
}

void ShellTest::SelectId(ColumnListView* list, const std::string& id)
{
    for (int32 i = 0; i < list->CountItems(); ++i) {
        // Whole texts are compared, so "1" does not match "10".
        if (id == list->ItemAt(i)->ColumnText(1)) {
            list->Select(i);
            kt::RunUntilIdle();
            return;
        }
    }
    // This failure is not fatal: the calling test runs on with its former selection.
    ADD_FAILURE() << "no row with id " << id;
}
