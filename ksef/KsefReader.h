#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ksef/KsefInvoice.h"
#include "store/dbValue.h"

class dbSQL;

// Reads the seller and the chosen invoices, with their lines and due dates, from a
// data file. Only SELECTs; every value chosen by the user is bound. Ids are 64-bit.
class KsefReader {
public:
    struct Selection {
        bool all = false;
        std::string from, to;     // issue dates "YYYY-MM-DD", both or neither
        std::vector<int64_t> ids; // invoice ids
    };

    explicit KsefReader(dbSQL& db) : fDb(db) {}

    // The KSeF environment whose numbers a correction names its corrected invoice by
    // ("test", "demo", "prod"); by default the one the register's settings choose.
    void SetKsefEnvironment(const std::string& environment) { fEnvironment = environment; }

    // config row 1; false (error set) when the query fails or the row is missing.
    bool ReadSeller(KsefSeller* seller, std::string* error);
    // The seller and the invoice id; false with a Polish reason when a query fails or
    // there is no such invoice.
    bool ReadOne(int64_t id, KsefSeller* seller, KsefInvoice* invoice, std::string* error);
    // The selected invoices in id order; ids asked for but not stored go to missing.
    // A correction comes with what it states beside its own lines (isCorrection,
    // correction). False (error set) when a query fails.
    bool ReadInvoices(const Selection& selection, std::vector<KsefInvoice>* invoices,
                      std::vector<int64_t>* missing, std::string* error);

private:
    bool ReadTerms(std::string* error);
    // True when the file keeps the facts beside the original tables (SaleDetails).
    bool HasDetails();
    // The lines of the invoices, and each line's row id beside it.
    bool ReadLines(const std::string& where, const std::vector<dbValue>& values, std::vector<KsefInvoice>* invoices,
                   std::vector<std::pair<int64_t, KsefLine*>>* lines, std::string* error);
    // The buyer's country and mark, the pricing and the lines' marks (SaleDetails).
    bool ReadDetails(std::vector<KsefInvoice>* invoices, const std::vector<std::pair<int64_t, KsefLine*>>& lines,
                     std::string* error);
    bool ReadCorrections(const std::string& where, const std::vector<dbValue>& values,
                         std::vector<KsefInvoice>* invoices, std::string* error);
    // The SQL (and its bound value) of the KSeF number a correction's invoice has.
    std::string KsefNumberExpression(std::vector<dbValue>* values);

    dbSQL& fDb;
    std::string fEnvironment;
    std::vector<std::pair<int64_t, std::string>> fTerms; // dni id -> ile
    int fHasDetails = -1;                                // -1 not asked yet
};
