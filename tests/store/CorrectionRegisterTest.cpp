// The corrections of a data file: what the file keeps unchanged for them whatever program
// writes, and how the register reads them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SqlOnFile.h"
#include "TempFolder.h"
#include "store/CorrectionRegister.h"
#include "store/DataFileMaker.h"
#include "store/dbSQL.h"

namespace {

// These three texts are compared whole with what a refused statement returns, so they must match
// the data file's wording to the letter.
const char* const kCorrected =
    "Do tej faktury wystawiono fakturę korygującą: nie można jej zmienić ani usunąć. "
    "Następną zmianę zapisuje się kolejną korektą.";
const char* const kBasis =
    "Na tej korekcie opiera się późniejsza korekta tej samej faktury: nie można jej zmienić "
    "ani usunąć, dopóki późniejszej korekty nie usunięto.";
const char* const kFinal =
    "Ta faktura została wysłana do KSeF w środowisku produkcyjnym i jest ostateczna: "
    "nie można jej zmienić ani usunąć. Błąd poprawia się fakturą korygującą.";

// Returns an empty string when the statements were taken and the error text when they were not.
const auto Exec = ExecOnFile;

// Invoice 1 with two lines, corrected by 2, which correction 3 builds on.
class CorrectionFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fPath = fFolder.File("data.db");
        std::string error;
        ASSERT_TRUE(DataFileMaker::Create(fPath, &error)) << error;
        // Both corrections name invoice 1 as corrected, but 2 is based on the invoice itself and 3
        // on correction 2; invoice 4 has none. The order matters: the lines go in before the
        // corrections, because once invoice 1 is corrected the file refuses new lines for it.
        ASSERT_EQ(
            Exec(
                fPath,
                "INSERT INTO documents (id, numer) VALUES (1, '0001/2027'), (2, '0001/KOR/2027'), "
                "(3, '0002/KOR/2027'), (4, '0002/2027');"
                "INSERT INTO documents_zamowienie (id_document, nazwa) VALUES ('1', 'Mąka'), "
                "('1', 'Kasza'), ('2', 'Mąka'), ('3', 'Mąka'), ('4', 'Sól');"
                "INSERT INTO document_corrections (document_id, corrected_id, based_on_id, reason, "
                "effect, buyer_nazwa) VALUES (2, 1, 1, 'Zwrot', '2', 'Alfa'), (3, 1, 2, 'Rabat', "
                "'1', "
                "'Alfa');"
                "INSERT INTO document_correction_lines (document_id, nazwa) VALUES (2, 'Mąka'), "
                "(2, 'Kasza'), (3, 'Mąka')"),
            "");
    }

    std::string One(const std::string& query) { return ValueOnFile(fPath, query); }

    TempFolder fFolder;
    std::string fPath;
};

TEST_F(CorrectionFile, WhatACorrectionStatesAsBeforeStaysSoWhateverWritesToTheFile)
{
    struct Change {
        const char* what;
        const char* sql;
        const char* refused; // null: taken
    };
    // The changes run one after another on the same file, so a refused one must leave it as it was
    // for the next. "it" and "its" refer to the document named above: invoice 1 first, then
    // correction 2.
    const Change changes[] = {
        {"the invoice's header", "UPDATE documents SET numer='9/2027' WHERE id=1", kCorrected},
        {"the invoice", "DELETE FROM documents WHERE id=1", kCorrected},
        {"a line added to it",
         "INSERT INTO documents_zamowienie (id_document, nazwa) VALUES ('1', 'Sól')", kCorrected},
        {"its line", "UPDATE documents_zamowienie SET nazwa='Sól' WHERE id_document='1'",
         kCorrected},
        {"its line moved away",
         "UPDATE documents_zamowienie SET id_document='4' WHERE nazwa='Kasza'", kCorrected},
        {"its lines", "DELETE FROM documents_zamowienie WHERE id_document='1'", kCorrected},
        {"the correction built on", "DELETE FROM documents WHERE id=2", kBasis},
        {"its header", "UPDATE documents SET suma_brutto='1.00' WHERE id=2", kBasis},
        {"its line", "UPDATE documents_zamowienie SET ilosc='1' WHERE id_document='2'", kBasis},
        {"the last correction", "UPDATE documents SET suma_brutto='1.00' WHERE id=3", nullptr},
        {"another invoice", "UPDATE documents_zamowienie SET nazwa='Pieprz' WHERE id_document='4'",
         nullptr},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // A fingerprint of both tables. The ifnull calls are needed because joining a NULL gives
        // NULL, which group_concat skips: a document without suma_brutto would drop out and a
        // change to it would go unseen.
        const std::string before =
            One("SELECT group_concat(id || numer || ifnull(suma_brutto, '')) FROM documents") +
            One("SELECT group_concat(id_document || nazwa || ifnull(ilosc, '')) FROM "
                "documents_zamowienie");
        const std::string said = Exec(fPath, change.sql);
        const std::string after =
            One("SELECT group_concat(id || numer || ifnull(suma_brutto, '')) FROM documents") +
            One("SELECT group_concat(id_document || nazwa || ifnull(ilosc, '')) FROM "
                "documents_zamowienie");
        if (change.refused) {
            EXPECT_EQ(said, change.refused);
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

TEST_F(CorrectionFile, CorrectionsGoLastFirstTakingTheirRowsAlong)
{
    // Correction 3 has to go first because 2 is its basis. That frees 2, and deleting 2 frees
    // invoice 1, which then takes an update.
    EXPECT_EQ(Exec(fPath, "DELETE FROM documents WHERE id=3"), "");
    // Only the document is deleted by the statement; its correction row and its lines go with it.
    EXPECT_EQ(One("SELECT count(*) FROM document_corrections WHERE document_id=3"), "0");
    EXPECT_EQ(One("SELECT count(*) FROM document_correction_lines WHERE document_id=3"), "0");
    EXPECT_EQ(Exec(fPath, "DELETE FROM documents WHERE id=2"), "") << "the last one now";
    EXPECT_EQ(Exec(fPath, "UPDATE documents SET numer='0009/2027' WHERE id=1"), "")
        << "no correction is left";
    EXPECT_EQ(One("SELECT count(*) FROM document_correction_lines"), "0");
}

// A correction KSeF production holds is final, its own rows too: no statement changes them,
// REPLACE included.
TEST_F(CorrectionFile, AFinalCorrectionsRowsStay)
{
    // This row is what makes correction 3 final. Until it is there, correction 3 can be changed,
    // being the last one.
    ASSERT_EQ(Exec(fPath, "INSERT INTO ksef_invoices (document_id, environment, status) VALUES (3, "
                          "'prod', 'accepted')"),
              "");
    // REPLACE needs a case of its own: SQLite removes the old row without firing delete triggers
    // unless recursive triggers are on, so guarding DELETE alone would not stop it.
    for (const char* sql :
         {"UPDATE document_corrections SET reason='Inna' WHERE document_id=3",
          "DELETE FROM document_corrections WHERE document_id=3",
          "REPLACE INTO document_corrections (document_id, corrected_id, based_on_id, reason, "
          "effect) "
          "VALUES (3, 1, 2, 'Inna', '3')",
          "INSERT INTO document_correction_lines (document_id, nazwa) VALUES (3, 'Sól')",
          "UPDATE document_correction_lines SET nazwa='Sól' WHERE document_id=3",
          "DELETE FROM document_correction_lines WHERE document_id=3",
          "DELETE FROM documents WHERE id=3"}) {
        EXPECT_EQ(Exec(fPath, sql), kFinal) << sql;
    }
    // Still the reason and effect from SetUp, so neither 'Inna' nor effect '3' got in.
    EXPECT_EQ(One("SELECT reason || effect FROM document_corrections WHERE document_id=3"),
              "Rabat1");
    EXPECT_EQ(One("SELECT group_concat(nazwa) FROM document_correction_lines WHERE document_id=3"),
              "Mąka");
    // Another correction's rows are not held by it.
    EXPECT_EQ(Exec(fPath, "UPDATE document_correction_lines SET ilosc='2' WHERE document_id=2"),
              "");
}

TEST_F(CorrectionFile, TheRegisterReadsWhereACorrectionStarts)
{
    dbSQL db(fPath, dbSQL::kReadWrite);
    CorrectionRegister corrections(db);
    std::string error;
    struct Start {
        // The document picked, then the invoice and the basis expected for the next correction.
        int64 chosen, corrected, basedOn;
    };
    // An invoice, or any of its corrections, starts the next one on its latest correction.
    for (const Start& start : {Start{1, 1, 3}, Start{2, 1, 3}, Start{3, 1, 3}, Start{4, 4, 4}}) {
        // Picking correction 2 gives 1 and 3: the basis is the latest correction, not the one
        // picked. Invoice 4 has no corrections, so it is both the invoice and the basis.
        int64 corrected = 0, basedOn = 0;
        ASSERT_TRUE(corrections.Start(start.chosen, &corrected, &basedOn, &error)) << error;
        EXPECT_EQ(corrected, start.corrected) << start.chosen;
        EXPECT_EQ(basedOn, start.basedOn) << start.chosen;
    }
    int64 corrected = 0, basedOn = 0;
    EXPECT_FALSE(corrections.Start(99, &corrected, &basedOn, &error));
    EXPECT_EQ(error, "Nie ma takiego dokumentu (ID 99).");

    CorrectionRecord record;
    ASSERT_TRUE(corrections.Find(2, &record, &error)) << error;
    EXPECT_EQ(record.correctedId, 1);
    EXPECT_EQ(record.reason + record.effect + record.buyerBefore.nazwa, "Zwrot2Alfa");
    // The two lines stored for correction 2, in the order they were inserted.
    ASSERT_EQ(record.linesBefore.size(), 2u);
    EXPECT_EQ(record.linesBefore[1].nazwa, "Kasza");
    // False with an empty error means that the document is not a correction. A caller has to look
    // at the text to tell this from a failure, such as the unknown id above.
    EXPECT_FALSE(corrections.Find(1, &record, &error));
    EXPECT_EQ(error, "") << "an invoice is no correction";

    std::vector<DocumentRef> found;
    ASSERT_TRUE(corrections.CorrectionsOf(1, &found, &error));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].numer + " " + found[1].numer, "0001/KOR/2027 0002/KOR/2027");
    // CorrectionsOf finds every correction of the invoice, BuiltOn those based on the given
    // document. The vector still holds two entries at this call, so a size of one also shows that
    // it is refilled and not added to.
    ASSERT_TRUE(corrections.BuiltOn(2, &found, &error));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, 3);
}

TEST_F(CorrectionFile, TheNextNumberIsTheSeriesOwn)
{
    // Numbers that must not count for KOR/2027: one with an extra part before the series, one of
    // another year, one of a similar series and one with no number in front.
    ASSERT_EQ(Exec(fPath,
                   "INSERT INTO documents (numer) VALUES ('0007/A/KOR/2027'), ('0012/KOR/2026'), "
                   "('0005/KXR/2027'), ('KOR/2027')"),
              "");
    dbSQL db(fPath, dbSQL::kReadOnly);
    CorrectionRegister corrections(db);
    // The highest of the series is 0002. Had 0007/A/KOR/2027 been counted, the answer would be
    // 0008.
    EXPECT_EQ(corrections.NextNumber("KOR/2027"), "0003");
    EXPECT_EQ(corrections.NextNumber("KOR/2026"), "0013");
    // Taken as a LIKE wildcard, the underscore would match KXR as well, and 0005 would lead to
    // 0006. No document has the series K_R itself, so it starts at 0001.
    EXPECT_EQ(corrections.NextNumber("K_R/2027"), "0001") << "a wildcard in the series is a letter";
    EXPECT_EQ(corrections.NextNumber("KOR/2028"), "0001");
}

} // namespace
