// What the engine says reaches the user in Polish, its own words kept below.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "TempFolder.h"
#include "store/DataFileMaker.h"
#include "store/EngineMessage.h"
#include "store/dbSQL.h"

namespace {

TEST(EngineMessage, EachResultCodeHasItsSentenceAndTheEnginesTextBelow)
{
    const struct {
        int code;
        const char* engine;
        const char* sentence;
    } cases[] = {
        {SQLITE_FULL, "database or disk is full", "Brak miejsca na dysku"},
        {SQLITE_BUSY, "database is locked", "Plik danych jest chwilowo zajęty"},
        {SQLITE_READONLY, "attempt to write a readonly database", "Pliku danych nie można zmieniać"},
        {SQLITE_IOERR_WRITE, "disk I/O error", "Błąd odczytu lub zapisu na dysku"},
        {SQLITE_CORRUPT, "database disk image is malformed", "Plik danych jest uszkodzony"},
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: x.id", "Zapis narusza regułę pliku danych"},
        {SQLITE_ERROR, "no such table: x", "Błąd pliku danych"},
    };
    for (const auto& c : cases) {
        const std::string text = EngineMessage::Polish(c.code, c.engine);
        EXPECT_EQ(text.rfind(c.sentence, 0), 0u) << text;
        EXPECT_NE(text.find(std::string("\n\nSzczegóły: ") + c.engine), std::string::npos) << text;
    }
    // The file's own refusal (a final invoice) is Polish already.
    EXPECT_EQ(EngineMessage::Polish(SQLITE_CONSTRAINT_TRIGGER, "Ta faktura została wysłana do KSeF"),
              "Ta faktura została wysłana do KSeF");
}

// A full disk as a connection meets it: what the user is shown starts in Polish.
TEST(EngineMessage, AFullDiskIsSaidInPolish)
{
    TempFolder folder;
    const std::string path = folder.File("data.db");
    std::string error;
    ASSERT_TRUE(DataFileMaker::Create(path, &error)) << error;
    dbSQL db(path, dbSQL::kReadWrite);
    ASSERT_TRUE(db.exec("PRAGMA max_page_count = " + db.fetch_row("PRAGMA page_count").Text(1, 0)));
    EXPECT_FALSE(db.exec("INSERT INTO clients (firma) VALUES (?)", {std::string(100000, 'x')}));
    EXPECT_EQ(db.LastError(), "database or disk is full");
    EXPECT_EQ(db.UserError().rfind("Brak miejsca na dysku", 0), 0u) << db.UserError();
}

} // namespace
