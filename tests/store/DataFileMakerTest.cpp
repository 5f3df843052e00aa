/*
 * Checks the data file that DataFileMaker::Create writes and the command line tool that makes one.
 * The first tests each get a new file and read it through dbSQL, which pins down its rows,
 * columns, text values, ids, journal mode and indexes; others check that Create refuses a path and
 * leaves what is there alone. The tool's tests run it as a process of its own through the shell
 * and judge it by exit code, output and the files it leaves.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "StdoutCapture.h"
#include "TempFolder.h"
#include "store/DataFileMaker.h"
#include "store/dbSQL.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Turns a whole result into text for one comparison. Rows count from 1, because row 0 holds the
// column names, while columns count from 0. A NULL becomes "<NULL>", so that it cannot pass for an
// empty string.
Rows AllRows(dbSQL& db, const std::string& query)
{
    dbResult r = db.fetch_row(query);
    Rows rows;
    for (int32 row = 1; row <= r.Rows(); row++) {
        rows.emplace_back();
        for (int32 column = 0; column < r.Columns(); column++)
            rows.back().push_back(r.Cell(row, column) ? r.Cell(row, column) : "<NULL>");
    }
    return rows;
}

class DataFileMakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPath = fFolder.File("data.db");
        std::string error;
        ASSERT_TRUE(DataFileMaker::Create(fPath, &error)) << error;
    }

    TempFolder fFolder;
    std::string fPath;
    StdoutCapture fQuiet;
};

TEST_F(DataFileMakerTest, NewFileHoldsTheDeliveredRows)
{
    // Opened read-only, so the checks themselves cannot change the file.
    dbSQL db(fPath, dbSQL::kReadOnly);
    ASSERT_TRUE(db.IsOpen()) << db.LastError();
    EXPECT_EQ(AllRows(db, "SELECT id, ile FROM dni ORDER BY id"),
              (Rows{{"1", "7"}, {"2", "14"}, {"3", "21"}, {"4", "30"}, {"5", "60"}}));
    EXPECT_EQ(AllRows(db, "SELECT stawka FROM StawkiVat ORDER BY id"),
              (Rows{{"23"}, {"8"}, {"5"}, {"0"}, {"zw"}}));
    EXPECT_EQ(AllRows(db, "SELECT jednostka FROM JednostkiMiary ORDER BY id"),
              (Rows{{"szt."}, {"godz."}, {"kg"}, {"m"}, {"usł."}, {"kpl."}}));
    // One row with id 1 and twelve empty strings. They must not be NULL, which AllRows would show
    // as "<NULL>".
    EXPECT_EQ(AllRows(db, "SELECT * FROM config"),
              (Rows{{"1", "", "", "", "", "", "", "", "", "", "", "", ""}}));
    for (const char* table : {"clients", "products", "documents", "documents_zamowienie"})
        EXPECT_EQ(AllRows(db, std::string("SELECT * FROM ") + table).size(), 0u) << table;
    // No "%" in the rate names, the ids are 1..n in menu order.
    EXPECT_EQ(AllRows(db, "SELECT count(*) FROM StawkiVat WHERE nazwa LIKE '%\\%%' ESCAPE '\\'"),
              (Rows{{"0"}}));
}

TEST_F(DataFileMakerTest, ColumnsAreTheOnesTheProgramNames)
{
    // The names are compared in the order SELECT * gives them, so adding, renaming or moving a
    // column in the schema needs the same change here.
    const struct {
        const char* table;
        const char* columns;
    } tables[] = {
        {"config", "id,firma,ulica_nr,kod,miasto,nip,imie,nazwisko,bank,nr_konta,nr_konta2,"
                   "m_wystawienia,tel"},
        {"StawkiVat", "id,nazwa,stawka"},
        {"JednostkiMiary", "id,nazwa,jednostka"},
        {"dni", "id,ile"},
        {"clients", "id,firma,symbol,ulica_nr,kod,miasto,nip,imie,nazwisko,tel,tel2,email,www"},
        {"products", "id,kod,nazwa,netto,vat,typ,jm,marza,magazyn,pkwiu"},
        {"documents", "id,numer,suma_brutto,data_wystawienia,data_sprzedazy,miejsce_wystawienia,"
                      "forma_platnosci,nabywca_nazwa,nabywca_adres,nabywca_kod,nabywca_miasto,"
                      "nabywca_nip,nabywca_imie,termin"},
        {"documents_zamowienie", "id,id_document,nazwa,ilosc,jm,suma_netto,vat,pkwiu,netto"},
    };
    dbSQL db(fPath, dbSQL::kReadOnly);
    for (const auto& t : tables) {
        dbResult r = db.fetch_row(std::string("SELECT * FROM ") + t.table);
        std::string names;
        // Reads the names from row 0 and joins them with commas, with none before the first.
        for (int32 c = 0; c < r.Columns(); c++)
            names += (c ? "," : "") + r.Text(0, c);
        EXPECT_EQ(names, t.columns) << t.table;
    }
}

TEST_F(DataFileMakerTest, EveryValueReadsBackAsText)
{
    dbSQL db(fPath, dbSQL::kReadWrite);
    // Numbers written bare or bound keep their text form; ids stay the row key.
    ASSERT_TRUE(db.exec("INSERT INTO documents_zamowienie (id, id_document, ilosc, suma_netto, "
                        "netto) VALUES (NULL, ?, ?, '10.50', '0.00')",
                        {12, "3"}));
    ASSERT_TRUE(db.exec("INSERT INTO documents (id, numer, termin, forma_platnosci) "
                        "VALUES (NULL, '0001/2024', 2, 1)"));
    // The columns have to keep text: '10.50' in a numeric column would read back as 10.5, and the
    // bound number 12 has to come out as "12". Only the id stays an integer, and the NULL given
    // for it makes SQLite choose one.
    EXPECT_EQ(AllRows(db, "SELECT typeof(id), typeof(id_document), id_document, ilosc, "
                          "suma_netto, netto FROM documents_zamowienie"),
              (Rows{{"integer", "text", "12", "3", "10.50", "0.00"}}));
    // These two were written as bare numbers in the statement, and are stored as text all the
    // same.
    EXPECT_EQ(AllRows(db, "SELECT typeof(termin), termin, forma_platnosci FROM documents"),
              (Rows{{"text", "2", "1"}}));
    // Lines are found by the invoice id written as digits in the statement.
    EXPECT_EQ(AllRows(db, "SELECT nazwa FROM documents_zamowienie WHERE id_document=12").size(),
              1u);
    // The same rule for the rows the file is delivered with.
    for (const char* table : {"config", "dni", "StawkiVat", "JednostkiMiary"}) {
        dbResult r = db.fetch_row(std::string("SELECT * FROM ") + table);
        // Starts at 1 to leave out the id, the one integer column. A NULL would be counted as
        // well, since its typeof is 'null'.
        for (int32 c = 1; c < r.Columns(); c++) {
            EXPECT_EQ(AllRows(db, "SELECT count(*) FROM " + std::string(table) + " WHERE typeof("
                                      + r.Text(0, c) + ")<>'text'"),
                      (Rows{{"0"}}))
                << table << "." << r.Text(0, c);
        }
    }
}

// By default SQLite gives a new row the highest id plus one, so the id of a deleted last row would
// come back. Invoice lines point to their document by id_document, and a new invoice with an old
// id would pick up lines left from the old one.
TEST_F(DataFileMakerTest, NoTableGivesAnIdTwice)
{
    dbSQL db(fPath, dbSQL::kReadWrite);
    for (const char* table : {"config", "StawkiVat", "JednostkiMiary", "dni", "clients",
                              "products", "documents", "documents_zamowienie"}) {
        SCOPED_TRACE(table);
        const std::string insert = std::string("INSERT INTO ") + table + " (id) VALUES (NULL)";
        ASSERT_TRUE(db.exec(insert));
        const int64 first = db.insert_id();
        // The newest row goes; its id is not given to the next one.
        ASSERT_TRUE(db.exec(std::string("DELETE FROM ") + table + " WHERE id=" +
                            std::to_string(first)));
        ASSERT_TRUE(db.exec(insert));
        // For example, dni comes with ids 1 to 5: the first insert gets 6, that row is deleted,
        // and the next insert must get 7 and not 6 again.
        EXPECT_EQ(db.insert_id(), first + 1);
    }
}

TEST_F(DataFileMakerTest, FileIsInWalModeWithTheLookupIndexes)
{
    dbSQL db(fPath, dbSQL::kReadOnly);
    // WAL mode is recorded in the file itself, so a later read-only connection still reports it.
    EXPECT_EQ(AllRows(db, "PRAGMA journal_mode"), (Rows{{"wal"}}));
    // The indexes of the tables the program adds are checked with what adds them.
    EXPECT_EQ(AllRows(db, "SELECT tbl_name, sql FROM sqlite_master WHERE type='index' AND tbl_name IN "
                          "('config', 'StawkiVat', 'JednostkiMiary', 'dni', 'clients', 'products', 'documents', "
                          "'documents_zamowienie') ORDER BY tbl_name"),
              (Rows{{"documents", "CREATE INDEX documents_numer ON documents(numer)"},
                    {"documents_zamowienie", "CREATE INDEX documents_zamowienie_id_document "
                                             "ON documents_zamowienie(id_document)"}}));
}

TEST_F(DataFileMakerTest, RefusesAnythingThatExists)
{
    const std::string text = fFolder.File("notes.txt");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Create sees it.
    std::ofstream(text) << "moje notatki\n";
    // A real data file, a file of another kind and a folder: whatever is at the path, Create has
    // to refuse it, and the unchanged time shows that it did not write there.
    for (const std::string& path : {fPath, text, fFolder.Path()}) {
        auto before = std::filesystem::last_write_time(path);
        std::string error;
        EXPECT_FALSE(DataFileMaker::Create(path, &error)) << path;
        EXPECT_NE(error.find("already exists"), std::string::npos) << error;
        EXPECT_EQ(std::filesystem::last_write_time(path), before);
    }
    std::ifstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "moje notatki");
}

TEST_F(DataFileMakerTest, RefusesAMissingFolderAndLeavesNothing)
{
    // The folder "data" does not exist. Create must not make it, and the message has to name the
    // full path it was given.
    const std::string path = fFolder.File("data/data.db");
    std::string error;
    EXPECT_FALSE(DataFileMaker::Create(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(fFolder.File("data")));
    EXPECT_FALSE(DataFileMaker::Create("", &error));
}

TEST_F(DataFileMakerTest, SchemaTextIsBuiltIn)
{
    EXPECT_NE(std::string(DataFileMaker::Schema()).find("CREATE TABLE documents_zamowienie"),
              std::string::npos);
}

// --- the tool ----------------------------------------------------------------------------

struct ToolRun {
    // The tool's own exit code, or -1 when it did not end normally, for example when a signal
    // stopped it.
    int exitCode;
    std::string out, err;
};

// The arguments go to the shell unquoted, so "a.db b.db" arrives as two of them; a path with
// spaces would be split as well. Both outputs are sent to files in the folder and read back whole.
ToolRun RunTool(const TempFolder& folder, const std::string& arguments)
{
    const std::string out = folder.File("out.txt"), err = folder.File("err.txt");
    const std::string command = std::string(KOLVEX_BINARY_DIR) + "/kolvex-mkdata " + arguments
        + " >" + out + " 2>" + err;
    // std::system gives a wait status and not the exit code, which is why it is taken apart below.
    int status = std::system(command.c_str());
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

TEST(MkdataTool, CreatesTheFileAndSaysWhere)
{
    TempFolder folder;
    const std::string path = folder.File("data.db");
    ToolRun run = RunTool(folder, path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "kolvex-mkdata: wrote " + path + "\n");
    EXPECT_EQ(run.err, "");
    StdoutCapture quiet;
    dbSQL db(path, dbSQL::kReadOnly);
    // Reads one known row, to show that the tool wrote a usable data file and not just a message.
    EXPECT_EQ(db.fetch_row("SELECT ile FROM dni WHERE id=2").Text(1, 0), "14");
}

TEST(MkdataTool, RefusesAnExistingFile)
{
    TempFolder folder;
    const std::string path = folder.File("data.db");
    std::ofstream(path) << "stare dane";
    ToolRun run = RunTool(folder, path);
    // 1 means the file was refused; a wrong command line gives 2, so a script can tell them apart.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kolvex-mkdata: " + path + " already exists; it is left as it is\n");
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "stare dane");
}

TEST(MkdataTool, WantsExactlyOnePath)
{
    TempFolder folder;
    // No path, two paths, and two unknown options, which must not be taken for file names.
    for (const char* arguments : {"", "a.db b.db", "--force", "-x"}) {
        ToolRun run = RunTool(folder, arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.err.find("usage: kolvex-mkdata PATH"), std::string::npos);
    }
}

// --help is asked for, never a file's name: the usage, and no file called "--help".
TEST(MkdataTool, HelpPrintsTheUsageAndMakesNoFile)
{
    TempFolder folder;
    for (const char* help : {"--help", "-h"}) {
        // Runs inside the temporary folder, so a file wrongly made under the option's name would
        // land there and be found below. The path to the tool has to be absolute to work after the
        // cd.
        const std::string command = "cd '" + folder.Path() + "' && '" + std::string(KOLVEX_BINARY_DIR) +
                                    "/kolvex-mkdata' " + help + " > out.txt";
        // Help that was asked for ends with 0, and its text goes to standard output, the only
        // stream sent to out.txt.
        EXPECT_EQ(std::system(command.c_str()), 0) << help;
        std::ifstream out(folder.File("out.txt"));
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>())
                      .find("usage: kolvex-mkdata PATH"),
                  std::string::npos);
        EXPECT_FALSE(std::ifstream(folder.File(help)).good()) << "a file named " << help;
    }
}

} // namespace
