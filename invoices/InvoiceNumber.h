#pragma once
#include <string>

// An invoice number is stored as one text: the sequence number, "/", the series.

// Splits `numer` at its first "/": the number is the text before it, the series the whole
// rest (which may hold further "/"). Without a "/" the series is empty. Null reads as "".
void SplitInvoiceNumber(const char* numer, std::string* number, std::string* series);

// The stored text of a number and a series.
std::string JoinInvoiceNumber(const std::string& number, const std::string& series);

// The number proposed after the last saved invoice `lastNumer` (null when the register is
// empty): its number part read as a whole number (leading digits, none gives 0) plus one,
// written with at least four digits ("0008", "10000"). *series gets the series carried over.
std::string NextInvoiceNumber(const char* lastNumer, std::string* series);

// The series proposed for the very first invoice: the year of `today` ("2026-05-04" gives
// "2026").
std::string FirstInvoiceSeries(const std::string& today);
