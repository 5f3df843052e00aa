#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ksef/Fa3Document.h"

// How the full layout writes numbers and codes, the Polish way: a decimal comma, the
// thousands apart.
namespace PageFormat {

// Grosze as "1 234,56" ("-1 234,56" below zero).
std::string Money(int64_t grosze);
// A decimal text as FA(3) carries it ("1500", "0.125") as a price: "1 500,00",
// "0,125"; a text that is no plain number is shown as it is.
std::string Price(const std::string& decimal);
// A quantity: "2.5" as "2,5", thousands apart; anything else as it is.
std::string Quantity(const std::string& decimal);
// A line's P_12 as the rate column shows it: "23" as "23%", "0 KR" as "0%", "0 WDT" as
// "0% WDT", "np I" and "np II" as "np"; "zw", "oo" as they are.
std::string Rate(const std::string& p12);
// An account number: 26 digits of an NRB in the groups it is written in
// ("12 3456 7890 ..."); anything else as it is.
std::string Account(const std::string& account);
// FormaPlatnosci in words: "1" "Gotówka", "6" "Przelew", ...; unknown codes as they are.
std::string PaymentForm(const std::string& code);
// The identification of a party as the page names it: "NIP: 5250000000" (the seller's
// with its "PL" where FA(3) writes it), "Nr VAT UE: DE123456789", "Nr identyfikacyjny:
// ...", "Osoba prywatna"; empty when the party has none.
std::string Identification(const Fa3Party& party);
// A party on one line: its name, address, country when not Poland and identification,
// joined by commas.
std::string PartyInLine(const Fa3Party& party);

// The title a document of RodzajFaktury kind prints under: "Faktura VAT", "FAKTURA
// KORYGUJĄCA" (every kind of correction), "Faktura zaliczkowa", ...
std::string Title(const std::string& kind);
// The document is a correction (KOR, KOR_ZAL, KOR_ROZ).
bool IsCorrection(const Fa3Document& document);
// TypKorekty in words: "1" "w dacie ujęcia faktury pierwotnej", ...; anything else as it is.
std::string CorrectionEffect(const std::string& type);
// What a correction states of the invoice it corrects, a line each: its number and date,
// its KSeF number (or "poza KSeF"), the reason and the effect's date.
std::vector<std::string> CorrectionFacts(const Fa3Correction& correction);

} // namespace PageFormat
