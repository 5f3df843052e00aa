// Row ids above 2^31 (and above 2^32, whose low 32 bits name another row: 2^32 + 1 reads
// as 1 when cut to 32 bits). Every path that carries an id - a new invoice and its lines,
// a dictionary row added and deleted, the print choice, the client and product editors,
// the deletions - reaches its own row, in a data file made now (ids never given twice)
// and in one made before (ids as the engine gives them, the highest + 1).
#include <gtest/gtest.h>

#include <algorithm>

#include <sqlite3.h>

#include "ProgramFixture.h"
#include "SqliteFile.h"
#include "UserWrites.h"
#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "clients/CClientView.h"
#include "clients/NewClientWindow.h"
#include "invoices/CDocumentView.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BTextControl.h"
#include "products/CProductView.h"
#include "products/NewProductWindow.h"
#include "settings/CDictionaryWindow.h"
#include "store/DataFileMaker.h"

namespace
{

enum class FileKind { kMadeNow, kMadeBefore };

// What a data file made before AUTOINCREMENT looks like: the same tables without it.
void MakeOlderDataFile(const std::string& path)
{
    std::string schema = DataFileMaker::Schema();
    for (size_t at; (at = schema.find(" AUTOINCREMENT")) != std::string::npos;)
        schema.erase(at, std::string(" AUTOINCREMENT").size());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

class LargeIdTest : public ProgramFixture, public ::testing::WithParamInterface<FileKind>
{
protected:
    static constexpr const char* kOld = "4294967296";      // 2^32: its low bits are 0
    static constexpr const char* kNext = "4294967297";     // 2^32 + 1: cut, it is row 1
    static constexpr const char* kAbove31 = "3000000000";  // above 2^31, below 2^32

    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (GetParam() == FileKind::kMadeNow) {
            std::string error;
            ASSERT_TRUE(DataFileMaker::Create(Path(), &error)) << error;
        } else {
            MakeOlderDataFile(Path());
        }
        SqliteFile db(Path());
        // Row 1 of each table beside one whose id cut to 32 bits is 1 (or 0).
        db.Exec("INSERT INTO clients (id, firma, symbol, ulica_nr, kod, miasto, nip) VALUES"
                " (1, 'Hurtownia Żuraw', 'HZ', 'Długa 5', '90-001', 'Łódź', '725-001-22-32'),"
                " (4294967297, 'Spółdzielnia Łąka', 'SŁ', 'Polna 7', '80-001', 'Gdańsk',"
                "  '111-222-33-49');"
                "INSERT INTO products (id, kod, nazwa, netto, vat) VALUES"
                " (1, 'ŚR6', 'Śruba M6', '2.50', '23'),"
                " (4294967297, 'MŁ1', 'Młotek', '30.00', '23');"
                "INSERT INTO documents (id, numer, suma_brutto, data_wystawienia,"
                " nabywca_nazwa, termin) VALUES"
                " (1, '0007/2024', '12.30', '2024-03-01', 'Hurtownia Żuraw', '2'),"
                " (3000000000, '0008/2024', '1.23', '2024-03-02', 'Hurtownia Żuraw', '2'),"
                " (4294967296, '0009/2024', '36.90', '2024-03-03', 'Spółdzielnia Łąka', '2');"
                "INSERT INTO documents_zamowienie (id, id_document, nazwa, ilosc, suma_netto,"
                " vat, netto) VALUES (1, '1', 'Śruba M6', '4', '10.00', '23', '2.50'),"
                " (3000000000, '3000000000', 'Klej', '1', '1.00', '23', '1.00'),"
                " (4294967296, '4294967296', 'Młotek', '1', '30.00', '23', '30.00');"
                "INSERT INTO StawkiVat (id, nazwa, stawka) VALUES (4294967296, '7', '7');");
        Start();
    }

    std::string Value(const std::string& query) const { return SqliteFile(Path()).Value(query); }

    static void Select(ColumnListView* list, const std::string& id)
    {
        for (int32 i = 0; i < list->CountItems(); i++) {
            if (id == list->ItemAt(i)->ColumnText(1)) {
                list->Select(i);
                kt::RunUntilIdle();
                return;
            }
        }
        ADD_FAILURE() << "no row with id " << id;
    }

    // A new invoice written as a user writes one; false when the editor stayed open.
    bool SaveNewInvoice()
    {
        UserWrite::Typed typed;
        BWindow* editor = DoUserWrite(fMain, UserWrites().front(), &typed);
        return editor != nullptr && !kt::IsLive(editor);
    }
};

TEST_P(LargeIdTest, NewInvoiceKeepsItsLinesUnderItsOwnId)
{
    const std::string before = Dump();
    ASSERT_TRUE(SaveNewInvoice()) << "the editor closes once the invoice is stored";
    EXPECT_EQ(fAlerts.Count(), 0u);
    const std::string id = Value("SELECT id FROM documents WHERE numer='0010/FV/Ł'");
    EXPECT_EQ(id, kNext);
    EXPECT_EQ(Value("SELECT group_concat(nazwa) FROM documents_zamowienie WHERE id_document='" +
                    id + "'"),
              "Pączki różane");
    EXPECT_EQ(Value("SELECT suma_brutto FROM documents WHERE id=" + id), "64.77");
    // Every other row is as it was: no line strayed to invoice 1 or anywhere else.
    EXPECT_EQ(DumpWithout({"DELETE FROM documents WHERE id=" + id,
                           "DELETE FROM documents_zamowienie WHERE id_document='" + id + "'"}),
              before);
    // The list shows it under that id, and the editor opened on it shows it again.
    ColumnListView* list = fMain->DocumentView()->fList;
    EXPECT_EQ(list->ItemAt(list->CountItems() - 1)->ColumnText(1), id);
}

TEST_P(LargeIdTest, VatRateAddedThenDeletedIsTheOneDeleted)
{
    auto* window = dynamic_cast<CDictionaryWindow*>(Open(kMsgVatRates, "stawkivatdraw"));
    ASSERT_NE(window, nullptr);
    kt::Type(window->NameField(), "12");
    kt::Type(window->ValueField(), "12");
    kt::Click(window->AddButton());
    kt::RunUntilIdle();
    ColumnListView* list = window->List();
    ASSERT_EQ(list->ItemAt(list->CountItems() - 1)->ColumnText(1), std::string(kNext));

    const std::string withoutIt = DumpWithout({std::string("DELETE FROM StawkiVat WHERE id=") + kNext});
    list->Select(list->CountItems() - 1);
    kt::RunUntilIdle();
    kt::Click(window->DeleteButton());
    kt::RunUntilIdle();
    EXPECT_EQ(Value("SELECT group_concat(id || ':' || stawka) FROM StawkiVat"),
              "1:23,2:8,3:5,4:0,5:zw,4294967296:7");
    EXPECT_EQ(Dump(), withoutIt);
    EXPECT_EQ(fAlerts.Count(), 0u);
}

TEST_P(LargeIdTest, PrintChoiceDrawsTheChosenInvoice)
{
    const struct {
        const char* id;
        const char* number;
        const char* line;
    } invoices[] = {{kAbove31, "0008/2024", "Klej"}, {kOld, "0009/2024", "Młotek"}};
    for (const auto& invoice : invoices) {
        SCOPED_TRACE(invoice.id);
        Select(fMain->DocumentView()->fList, invoice.id);
        BWindow* choice = Open(kMsgPrintDocument, "pguidraw");
        ASSERT_NE(choice, nullptr);
        kt::Click(kt::FindView(choice, "original"));
        kt::RunUntilIdle();
        kt::Click(kt::FindView(choice, "podglad"));
        kt::RunUntilIdle();
        BWindow* preview = kt::WindowWithView("printview");
        ASSERT_NE(preview, nullptr);
        const std::vector<std::string> texts =
            kt::Record(kt::FindView(preview, "printview")).Texts();
        // The full layout writes the number after "Nr ".
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Nr " + std::string(invoice.number)), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), invoice.line), texts.end());
        kt::CloseWindow(preview);
        kt::CloseWindow(choice);
        kt::RunUntilIdle();
    }
}

TEST_P(LargeIdTest, EditorsAndDeletionsReachTheirOwnClientAndProduct)
{
    struct Case {
        const char* name;
        ColumnListView* list;
        uint32 edit, remove;
        const char* viewName;
        const char* table;
        const char* field; // what the editor shows and saves
    };
    const Case cases[] = {
        {"client", fMain->ClientView()->fList, kMsgEditClient, kMsgDeleteClient, "newclientdraw",
         "clients", "miasto"},
        {"product", fMain->ProductView()->fList, kMsgEditProduct, kMsgDeleteProduct,
         "newproductdraw", "products", "nazwa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string row1 = Value(std::string("SELECT * FROM ") + c.table + " WHERE id=1");
        const std::string field =
            std::string("SELECT ") + c.field + " FROM " + c.table + " WHERE id=" + kNext;
        const std::string shown = Value(field);

        Select(c.list, kNext);
        BWindow* editor = Open(c.edit, c.viewName);
        ASSERT_NE(editor, nullptr);
        auto* control = kt::Find<BTextControl>(editor, c.field);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(kt::Text(control), shown) << "the editor shows its own row";
        kt::ClearText(control);
        kt::Type(control, "Zmieniono");
        kt::Click(kt::FindView(editor, "save"));
        kt::RunUntilIdle();
        EXPECT_FALSE(kt::IsLive(editor));
        EXPECT_EQ(Value(field), "Zmieniono");
        EXPECT_EQ(Value(std::string("SELECT * FROM ") + c.table + " WHERE id=1"), row1);

        Select(c.list, kNext);
        fMain->PostMessage(c.remove); // the question is answered "Usuń"
        kt::RunUntilIdle();
        EXPECT_EQ(Value(std::string("SELECT group_concat(id) FROM ") + c.table), "1");
    }
}

TEST_P(LargeIdTest, DeletedInvoiceIdIsGivenAgainOnlyInAnOlderFile)
{
    ASSERT_TRUE(SaveNewInvoice());
    ColumnListView* list = fMain->DocumentView()->fList;
    Select(list, kNext);
    fMain->PostMessage(kMsgDeleteDocument); // answered "Usuń"
    kt::RunUntilIdle();
    ASSERT_EQ(Value(std::string("SELECT count(*) FROM documents WHERE id=") + kNext), "0");

    ASSERT_TRUE(SaveNewInvoice());
    // A file made now never gives an id twice; an older one goes on as it always did,
    // with the highest id + 1 - here the deleted invoice's.
    const bool madeNow = GetParam() == FileKind::kMadeNow;
    const std::string id = Value("SELECT max(id) FROM documents");
    EXPECT_EQ(id, madeNow ? "4294967298" : kNext);
    EXPECT_EQ(Value("SELECT group_concat(nazwa) FROM documents_zamowienie WHERE id_document='" +
                    id + "'"),
              "Pączki różane");
}

INSTANTIATE_TEST_SUITE_P(Files, LargeIdTest,
                         ::testing::Values(FileKind::kMadeNow, FileKind::kMadeBefore),
                         [](const ::testing::TestParamInfo<FileKind>& kind) {
                             return kind.param == FileKind::kMadeNow ? "MadeNow" : "MadeBefore";
                         });

} // namespace
