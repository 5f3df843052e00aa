#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One stored invoice with what FA(3) needs, as texts read from the data file.
struct KsefSeller {
    std::string firma, ulica_nr, kod, miasto, nip, bank, nr_konta;
};

struct KsefLine {
    std::string nazwa, ilosc, jm, suma_netto, vat, netto;
};

struct KsefInvoice {
    int64_t id = 0; // documents.id
    std::string numer;
    std::string data_wystawienia, data_sprzedazy, miejsce_wystawienia;
    std::string forma_platnosci; // "0" cash, "1" transfer
    std::string nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip;
    std::string termin;
    std::string dueDate; // issue date plus the term's days, as the program computes it
    std::vector<KsefLine> lines;
};
