/*
 * Maps an engine result code to a Polish sentence through a table of primary codes and puts the
 * engine's own text below it. One extended code is let through before the lookup, and a code the
 * table lacks gets a general sentence.
 */
#include "store/EngineMessage.h"

#include <sqlite3.h>

namespace {

struct Sentence {
    int code; // primary result code
    const char* text;
};

const Sentence kSentences[] = {
    {SQLITE_FULL, "Brak miejsca na dysku: zmian nie zapisano. Zwolnij miejsce na dysku i spróbuj ponownie."},
    {SQLITE_BUSY, "Plik danych jest chwilowo zajęty przez inny program: zmian nie zapisano. Spróbuj ponownie "
                  "za chwilę."},
    {SQLITE_LOCKED, "Plik danych jest chwilowo zajęty: zmian nie zapisano. Spróbuj ponownie za chwilę."},
    {SQLITE_READONLY, "Pliku danych nie można zmieniać (jest tylko do odczytu): zmian nie zapisano."},
    {SQLITE_IOERR, "Błąd odczytu lub zapisu na dysku: zmian nie zapisano. Sprawdź dysk i spróbuj ponownie."},
    {SQLITE_CORRUPT, "Plik danych jest uszkodzony: zmian nie zapisano. Przywróć dobrą kopię zapasową."},
    {SQLITE_NOTADB, "To nie jest plik danych programu."},
    {SQLITE_CANTOPEN, "Nie można otworzyć pliku danych."},
    {SQLITE_PERM, "Brak uprawnień do pliku danych: zmian nie zapisano."},
    {SQLITE_AUTH, "Brak uprawnień do pliku danych: zmian nie zapisano."},
    {SQLITE_NOMEM, "Zabrakło pamięci: zmian nie zapisano."},
    {SQLITE_TOOBIG, "Zapisywany tekst jest za duży: zmian nie zapisano."},
    {SQLITE_CONSTRAINT, "Zapis narusza regułę pliku danych: zmian nie zapisano."},
};

} // namespace

std::string EngineMessage::Polish(int code, const std::string& engineText)
{
    // Compared with the whole extended code, before the mask below: its low byte is
    // SQLITE_CONSTRAINT, so after the mask the trigger's own words would end up under the general
    // constraint sentence.
    if (code == SQLITE_CONSTRAINT_TRIGGER)
        return engineText;
    const char* sentence = "Błąd pliku danych: zmian nie zapisano.";
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE (778) & 0xff gives
    // 10, which is SQLITE_IOERR.
    for (const Sentence& each : kSentences)
        if ((code & 0xff) == each.code)
            sentence = each.text;
    return engineText.empty() ? sentence : std::string(sentence) + "\n\nSzczegóły: " + engineText;
}
