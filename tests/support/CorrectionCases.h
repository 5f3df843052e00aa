#pragma once
// The table of corrections that the FA(3) export and the printed page are both checked
// against: each case an invoice and one or two corrections of it (each built on the one
// before), with the last one's FA(3) values worked out by hand.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace CorrectionCases {

struct Line {
    const char* name;
    const char* quantity;
    const char* net; // suma_netto
    const char* rate;
    const char* price; // netto
};

struct Buyer {
    const char* name;
    const char* street;
    const char* nip;
};

// A state of the invoice: its buyer and lines (the invoice itself, or a correction's after).
struct State {
    Buyer buyer;
    std::vector<Line> lines;
};

struct Case {
    const char* name;
    State invoice;
    std::vector<State> corrections; // each built on the one before
    const char* ksefNumber;         // the invoice's number in KSeF test, or null (never sent)
    // Elements of the last correction, "<none>" where absent, worked out by hand; or the
    // refusal (a part of its text) when expected is empty.
    std::vector<std::pair<std::string, std::string>> expected;
    int linesBefore, linesAfter;
    const char* refusal = nullptr;
};

const std::vector<Case>& All();

// The statements that store case c in a data file the program made: the seller (NIP
// 7790000008, Poznań), invoice 1 ("0007/2026" of 2026-12-01, cash), accepted in KSeF's test
// environment under c.ksefNumber when it has one, and its corrections as documents 2, 3, ...
// ("0001/KOR/2027" of 2027-01-02, ...), each with the reason "Zwrot towaru" and effect 2.
std::string Sql(const Case& c);
// The document id of the case's last correction.
int64_t LastId(const Case& c);

} // namespace CorrectionCases
