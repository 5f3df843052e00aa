// Texts in the data file that are not valid UTF-8 (written by another tool, or a damaged
// sector): lists, editors and the page show them without failing, and saving a record
// changes only what the user changed - the bytes of every other field stay as they were.
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "SqliteFile.h"
#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "app/ETab.h"
#include "clients/CClientView.h"
#include "clients/NewClientWindow.h"
#include "invoices/CDocumentView.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BChooserField.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/DrawRecorder.h"
#include "printing/PrintReviewWindow.h"

#include "products/CProductView.h"
#include <QPixmap>
#include <QWidget>

namespace
{

// "Łódź" cut in the middle of a letter, a lone continuation byte and a byte never used.
const char* const kBroken = "X'C581C3B3647A' || X'C5' || X'20FF2080' || 'ź'";

class InvalidUtf8Test : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        MakeDataFile();
        SqliteFile db(Path());
        const std::string broken = kBroken;
        db.Exec("UPDATE clients SET firma=" + broken + ", www=" + broken +
                ", tel2='', email='' WHERE id=1;"
                "UPDATE products SET nazwa=" +
                broken +
                " WHERE id=1;"
                "UPDATE documents SET nabywca_nazwa=" +
                broken + ", miejsce_wystawienia=" + broken +
                " WHERE id=1;"
                "UPDATE documents_zamowienie SET nazwa=" +
                broken +
                " WHERE id=1;"
                "UPDATE config SET firma=" +
                broken + " WHERE id=1;");
        fBroken = db.Value("SELECT " + broken);
        Start();
    }

    std::string fBroken;
};

// A row as stored, with one column left out.
std::vector<SqliteFile::Cell> RowWithout(SqliteFile& db, const std::string& table, int column)
{
    SqliteFile::Rows rows = db.Query("SELECT * FROM " + table + " WHERE id=1");
    if (rows.empty())
        return {};
    rows[0].erase(rows[0].begin() + column);
    return rows[0];
}

TEST_F(InvalidUtf8Test, ListsEditorsAndThePageShowTheTextsWithoutFailing)
{
    for (int32 tab = 0; tab < 3; tab++) {
        fMain->TabView()->Select(tab);
        kt::RunUntilIdle();
        EXPECT_FALSE(fMain->Peer()->grab().isNull());
    }
    // The valid part shows as it is; only the broken bytes are replaced on screen.
    EXPECT_EQ(std::string(fMain->ClientView()->fList->ItemAt(0)->ColumnText(3)).rfind("Łódz", 0),
              0u);
    const std::pair<ColumnListView*, uint32> edits[] = {
        {fMain->DocumentView()->fList, kMsgEditDocument},
        {fMain->ClientView()->fList, kMsgEditClient},
        {fMain->ProductView()->fList, kMsgEditProduct}};
    for (const auto& [list, command] : edits) {
        list->Select(0);
        kt::RunUntilIdle();
        fMain->PostMessage(command);
        kt::RunUntilIdle();
    }
    fMain->PostMessage(kMsgCompanyData);
    kt::RunUntilIdle();
    auto* preview = new PrintReviewWindow(fMain->Frame(), 1, false, true);
    preview->Show();
    kt::RunUntilIdle();
    EXPECT_EQ(kt::Windows().size(), 6u);
    for (BWindow* window : kt::Windows())
        EXPECT_FALSE(window->Peer()->grab().isNull()) << window->Title();
    const DrawRecorder page = kt::Record(kt::FindView(preview, "printview"));
    size_t broken = 0;
    for (const std::string& text : page.Texts())
        broken += text.find("Łód") != std::string::npos;
    EXPECT_GE(broken, 4u) << "seller, place, buyer and line name are drawn";
    EXPECT_EQ(fAlerts.Count(), 0u);
}

// Saving a record after changing one field: the other fields' bytes are stored back
// exactly as they were read, broken or not.
struct Touch {
    const char* name;
    uint32 command; // opens the editor of the selected row (0: a settings window)
    const char* view;
    const char* field; // the one field changed (its internal name)
    const char* text;
    const char* table;
    int column; // the changed field's column in SELECT *
};

const Touch kTouches[] = {
    {"client", kMsgEditClient, "newclientdraw", "telefon", "42 123", "clients", 9},
    {"product", kMsgEditProduct, "newproductdraw", "magazyn", "77", "products", 8},
    {"invoice", kMsgEditDocument, "newdocumentdraw", "DataS", "2024-03-02", "documents", 4},
    {"company data", kMsgCompanyData, "preffirmadraw", "tel", "42 124", "config", 12},
};

TEST_F(InvalidUtf8Test, SavingARecordKeepsTheBytesOfEveryFieldTheUserDidNotTouch)
{
    for (const Touch& touch : kTouches) {
        SCOPED_TRACE(touch.name);
        SqliteFile db(Path());
        const auto before = RowWithout(db, touch.table, touch.column);
        const std::string lines =
            db.Value("SELECT hex(group_concat(nazwa)) FROM documents_zamowienie");
        for (ColumnListView* list : {fMain->DocumentView()->fList, fMain->ClientView()->fList,
                                     fMain->ProductView()->fList})
            list->Select(0);
        kt::RunUntilIdle();
        BWindow* window = Open(touch.command, touch.view);
        ASSERT_NE(window, nullptr);
        auto* field = kt::Find<BTextControl>(window, touch.field);
        ASSERT_NE(field, nullptr);
        kt::ClearText(field);
        kt::Type(field, touch.text);
        kt::Click(kt::FindView(window, "save"));
        kt::RunUntilIdle();
        EXPECT_FALSE(kt::IsLive(window)) << "not saved";
        EXPECT_EQ(RowWithout(db, touch.table, touch.column), before);
        EXPECT_EQ(db.Query(std::string("SELECT * FROM ") + touch.table +
                           " WHERE id=1")[0][size_t(touch.column)],
                  SqliteFile::Cell(touch.text));
        EXPECT_EQ(db.Value("SELECT hex(group_concat(nazwa)) FROM documents_zamowienie"), lines)
            << "the lines were stored back changed";
    }
    EXPECT_EQ(fAlerts.Count(), 0u);
}

TEST_F(InvalidUtf8Test, AnInvoiceForAClientWithABrokenNameCopiesTheClientsData)
{
    BWindow* invoice = Open(kMsgAddDocument, "newdocumentdraw");
    ASSERT_NE(invoice, nullptr);
    auto* buyers = kt::Find<BChooserField>(invoice, "fnabywca");
    ASSERT_NE(buyers, nullptr);
    buyers->Choose(0);
    kt::RunUntilIdle();
    kt::Click(kt::FindView(invoice, "save"));
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(invoice));
    SqliteFile db(Path());
    EXPECT_EQ(db.Query("SELECT nabywca_nazwa, nabywca_nip FROM documents WHERE id=2"),
              (SqliteFile::Rows{{fBroken, std::string("725-001-22-32")}}));
}

} // namespace
