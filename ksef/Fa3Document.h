#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An invoice as FA(3) states it, for the eye: what the printed invoice and the view of a
// received invoice show. Filled either from the data file (through the same figures the
// export computes) or from an FA(3) file (a received invoice, or one as it was sent). Plain
// data, no behaviour: amounts are whole grosze, quantities and unit prices the canonical
// decimal texts FA(3) carries, dates "YYYY-MM-DD", every text UTF-8 as it is to be shown.
struct Fa3Party {
    std::string name;
    std::string addressLine1, addressLine2; // AdresL1, AdresL2
    std::string country;                    // KodKraju, "PL" for Poland
    // How FA(3) identifies the party: NIP, KodUE + NrVatUE, KodKraju + NrID, or BrakID.
    enum class IdKind { kNip, kVatUe, kOther, kNone };
    IdKind idKind = IdKind::kNip;
    std::string idPrefix; // KodUE or the NrID's KodKraju; for the seller "PL" where it is written
    std::string id;       // NIP, NrVatUE or NrID; empty for BrakID
    bool privatePerson = false; // a consumer: no tax number
};

struct Fa3Line {
    int number = 0;        // NrWierszaFa
    std::string name;      // P_7
    std::string unit;      // P_8A
    std::string quantity;  // P_8B
    std::string unitNet;   // P_9A (empty on a gross-priced invoice that leaves it out)
    std::string unitGross; // P_9B (gross-priced invoices)
    int64_t net = 0;       // P_11 (or computed from P_11A on a gross-priced invoice)
    int64_t vat = 0;       // the line's VAT as printed: gross - net
    int64_t gross = 0;     // P_11A, or net + VAT
    std::string rate;      // P_12 as FA(3) writes it: "23", "8", "zw", "0 WDT", "np I", "oo", ...
    bool splitPayment = false; // P_12_Zal_15
    bool before = false;       // StanPrzed: a correction's line as it was
    std::string exchangeRate;  // KursWaluty, where the line gives it
};

// One row of the sums per rate. Rates that share an FA(3) field (23 and 22 % in P_13_1)
// have a row each; the file writes their field once, with the rows added up.
struct Fa3RateSum {
    std::string rate;     // as on the line ("23", "0 WDT", "zw", ...)
    std::string netField; // "P_13_1", "P_13_6_2", "P_13_7", ...
    std::string vatField; // "P_14_1", ...; empty where FA(3) has no VAT field
    int64_t net = 0, vat = 0, gross = 0;
    bool hasVatPln = false; // a foreign-currency invoice's VAT in złoty (P_14_xW)
    int64_t vatPln = 0;
};

struct Fa3Payment {
    std::string form;    // FormaPlatnosci: "1" cash, "6" transfer, ...
    std::string dueDate; // TerminPlatnosci/Termin
    std::string account; // NrRB
    std::string bank;    // NazwaBanku
    bool paid = false;   // Zaplacono
    std::string paidOn;  // DataZaplaty
    std::string description; // OpisPlatnosci (another form) or TerminOpis, as written
};

// The notes the law asks for (Adnotacje and the kinds of the lines).
struct Fa3Notes {
    bool cashAccounting = false;  // P_16: metoda kasowa
    bool selfBilling = false;     // P_17
    bool reverseCharge = false;   // P_18: odwrotne obciążenie
    bool splitPayment = false;    // P_18A: mechanizm podzielonej płatności
    bool exempt = false;          // P_19
    std::string exemptionBasis;   // P_19A / P_19B / P_19C
};

// What a correction (RodzajFaktury KOR) corrects.
struct Fa3Correction {
    std::string reason;          // PrzyczynaKorekty
    std::string type;            // TypKorekty: "1", "2", "3"
    std::string correctedNumber; // NrFaKorygowanej
    std::string correctedIssued; // DataWystFaKorygowanej
    std::string correctedKsefNumber; // NrKSeFFaKorygowanej (empty: outside KSeF)
    bool hasBuyerBefore = false;
    Fa3Party buyerBefore;        // Podmiot2K
    // The two states the correction compares, for the page: the sums per rate and P_15
    // before and after it (the document's own sums and total are their differences).
    std::vector<Fa3RateSum> sumsBefore, sumsAfter;
    int64_t totalBefore = 0, totalAfter = 0;
};

struct Fa3Document {
    std::string kind = "VAT";  // RodzajFaktury: VAT, KOR, ZAL, ROZ, UPR, ...
    std::string number;        // P_2
    std::string issued;        // P_1
    std::string place;         // P_1M
    std::string sold;          // P_6 (empty: the issue date)
    std::string soldFrom, soldTo; // OkresFa: P_6_Od, P_6_Do
    std::string currency = "PLN"; // KodWaluty
    std::string exchangeRate;  // KursWalutyZ, where given
    bool grossPrices = false;  // lines priced gross (P_9B / P_11A)
    Fa3Party seller, buyer;
    std::vector<Fa3Line> lines;
    std::vector<Fa3RateSum> sums; // per rate, in FA(3)'s order
    int64_t total = 0;            // P_15
    Fa3Payment payment;
    Fa3Notes notes;
    Fa3Correction correction;     // for kind KOR
    std::string ksefNumber;       // once KSeF accepted it
    std::vector<std::string> remarks; // DodatkowyOpis ("key: value") and Stopka texts
};
