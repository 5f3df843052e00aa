#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One stored invoice with what FA(3) needs, as texts read from the data file. The facts
// kept beside the original tables default to what a file without them means: a Polish
// firm as buyer, net prices, no split payment, no cash accounting.
struct KsefSeller {
    std::string firma, ulica_nr, kod, miasto, nip, bank, nr_konta;
    bool cashAccounting = false; // "Metoda kasowa" (P_16)
};

struct KsefLine {
    std::string nazwa, ilosc, jm, suma_netto, vat, netto;
    bool splitPayment = false; // goods or services of annex 15 (P_12_Zal_15)
    // On a gross-priced invoice: the unit price and the line's value, both gross, as
    // stored; empty on a net-priced one.
    std::string brutto{}, suma_brutto{};
};

// What a correction invoice states beside its own header, buyer and lines (which are those
// after the correction).
struct KsefCorrection {
    int64_t correctedId = 0;     // the invoice corrected (documents.id)
    std::string reason;          // PrzyczynaKorekty
    std::string effect;          // TypKorekty: "1", "2" or "3"
    std::string correctedNumber; // NrFaKorygowanej
    std::string correctedIssued; // DataWystFaKorygowanej
    // The corrected invoice's KSeF number in the environment read for; empty when KSeF has
    // not accepted it there (then it is outside KSeF, or not yet in: see the sender).
    std::string correctedKsefNumber;
    // The buyer and the lines before the correction.
    std::string nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip;
    std::vector<KsefLine> linesBefore;
};

struct KsefInvoice {
    int64_t id = 0; // documents.id
    std::string numer;
    std::string data_wystawienia, data_sprzedazy, miejsce_wystawienia;
    std::string forma_platnosci; // "0" cash, "1" transfer
    std::string nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip;
    std::string termin;
    std::string dueDate; // issue date plus the term's days, as the program computes it
    std::string buyerCountry = "PL"; // KodKraju of the buyer, as saved with the invoice
    bool buyerPrivate = false;       // a consumer: no tax number goes to FA(3)
    bool grossPrices = false;        // the lines were typed and priced gross
    std::vector<KsefLine> lines;
    bool isCorrection = false; // a correction invoice (FA(3) KOR): see correction
    KsefCorrection correction;
};
