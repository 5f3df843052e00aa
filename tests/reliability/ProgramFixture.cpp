/*
 * Runs the program against a throwaway data file in a temporary folder, then reads back what that
 * file holds. SetUp only chooses the paths and points dbSQL at them; the file itself must be
 * created, by MakeDataFile or DataFileMaker, before Start builds the main window. The dump methods
 * read through their own connection, apart from the program's.
 */
#include "ProgramFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SqliteFile.h"
#include "app/CMainWindow.h"
#include "store/DataFileMaker.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"

namespace fs = std::filesystem;

namespace
{

// Dump reads these tables and no others, so a change in an unlisted table goes unseen. Each needs
// an id column to sort by.
const char* const kTables[] = {"config",  "StawkiVat", "JednostkiMiary", "dni",
                               "clients", "products",  "documents",      "documents_zamowienie"};

} // namespace

void ProgramFixture::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "kolvex-reliability-XXXXXX").string();
    // mkdtemp replaces the X letters in place, so the string names the real folder only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
    // mkdtemp creates the folder with mode 0700, which would keep other users out.
    chmod(fFolder.c_str(), 0777);
    fPath = fFolder + "/data.db";
    dbSQL::SetDataFileForTests(fPath);
    SetTodayForTests(kToday);
}

void ProgramFixture::TearDown()
{
    kt::GuiTest::TearDown();
    dbSQL::SetDataFileForTests("");
    SetTodayForTests("");
    std::error_code ignored;
    // Gives the owner access again in case a test took it away; the error code absorbs a data file
    // that was never created.
    fs::permissions(fPath, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(fFolder, ignored);
}

void ProgramFixture::MakeDataFile()
{
    std::string error;
    ASSERT_TRUE(DataFileMaker::Create(fPath, &error)) << error;
    SqliteFile db(fPath);
    // The amounts agree: 4 pieces at 2.50 make 10.00 net, and 23% on top gives 12.30 gross.
    db.Exec("UPDATE config SET firma='Zakład „Pod Dębem”', m_wystawienia='Łódź' WHERE id=1;"
            "INSERT INTO clients (id, firma, symbol, ulica_nr, kod, miasto, nip, imie, nazwisko)"
            " VALUES (1, 'Hurtownia Żuraw', 'HZ', 'ul. Długa 5', '90-001', 'Łódź',"
            " '725-001-22-32', 'Jan', 'Kowalski');"
            "INSERT INTO products (id, kod, nazwa, netto, vat, typ, jm, marza, magazyn, pkwiu)"
            " VALUES (1, 'ŚR6', 'Śruba M6', '2.50', '23', 'towar', 'szt.', '5', '100', '25.93');"
            "INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy,"
            " miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod,"
            " nabywca_miasto, nabywca_nip, nabywca_imie, termin) VALUES (1, '0007/2024',"
            " '12.30', '2024-03-01', '2024-03-01', 'Łódź', '1', 'Hurtownia Żuraw',"
            " 'ul. Długa 5', '90-001', 'Łódź', '725-001-22-32', 'Jan Kowalski', '2');"
            "INSERT INTO documents_zamowienie (id, id_document, nazwa, ilosc, jm, suma_netto,"
            " vat, pkwiu, netto) VALUES (1, '1', 'Śruba M6', '4', 'szt.', '10.00', '23',"
            " '25.93', '2.50');");
}

CMainWindow* ProgramFixture::Start()
{
    fMain = new CMainWindow();
    fMain->Show();
    kt::RunUntilIdle();
    return fMain;
}

BWindow* ProgramFixture::Open(uint32 command, const char* viewName)
{
    fMain->PostMessage(command);
    kt::RunUntilIdle();
    return kt::WindowWithView(viewName);
}

std::string ProgramFixture::Dump() const
{
    return DumpWithout({});
}

std::string ProgramFixture::DumpWithout(const std::vector<std::string>& deletions) const
{
    SqliteFile db(fPath);
    // The deletions and the queries share one connection, so the dump sees the rows gone before
    // ROLLBACK restores them.
    db.Exec("BEGIN");
    for (const std::string& deletion : deletions)
        db.Exec(deletion);
    std::ostringstream out;
    for (const char* table : kTables) {
        out << "[" << table << "]\n";
        for (const auto& row : db.Query(std::string("SELECT * FROM ") + table + " ORDER BY id")) {
            // The quotes tell a NULL from the text NULL: the cells 1, NULL and an empty text come
            // out as '1'|NULL|''|.
            for (const SqliteFile::Cell& cell : row)
                out << (cell ? "'" + *cell + "'" : std::string("NULL")) << "|";
            out << "\n";
        }
    }
    db.Exec("ROLLBACK");
    return out.str();
}

std::set<std::string> ProgramFixture::FolderEntries() const
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(fFolder, ignored))
        names.insert(fs::relative(entry.path(), fFolder).string());
    return names;
}

std::string ProgramFixture::FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<none>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
