#pragma once
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "store/dbValue.h"

class dbSQL;

// A client as a buyer: its country (a KodKraju code) and whether it is a private person.
struct ClientBuyer {
    std::string country = "PL";
    bool privatePerson = false;
};

// What an invoice keeps of its buyer beside the copied texts, and how it was priced.
struct DocumentSale {
    ClientBuyer buyer;
    bool grossPrices = false;
};

// One line of an invoice beside its stored texts: the split payment mark (annex 15) and,
// on a gross-priced invoice, its gross unit price and value as typed and computed.
struct LineSale {
    bool splitPayment = false;
    std::string unitGross, gross;
};

// Reads and writes the facts the data file keeps beside its original tables for FA(3)
// (tables client_buyer, product_vat, company_vat, document_sale, line_sale, made by
// DataMigration), through one connection. Every value is bound. A record without a row
// there reads as the defaults above, and a record written with the defaults keeps none. A file whose update failed has none of the tables:
// everything reads as the defaults, and writing the defaults succeeds (there is nothing
// to keep), while anything else fails saying so. Writes take part in the caller's
// transaction; the file refuses to change a final invoice's facts (KsefRegister).
class SaleDetails {
public:
    explicit SaleDetails(dbSQL& db) : fDb(db) {}

    bool Available();

    // The ids of the invoices KSeF need not get in environment `environment` (an SQL
    // expression, used once): those for private persons it has never seen, but for a
    // correction of an invoice that went there, which goes the same way.
    // `withCorrections` when the file has the correction tables.
    static std::string OutsideKsefIds(const std::string& environment, bool withCorrections);

    bool ReadClient(int64 clientId, ClientBuyer* buyer);
    bool WriteClient(int64 clientId, const ClientBuyer& buyer);
    bool ReadProductSplitPayment(int64 productId, bool* splitPayment);
    bool WriteProductSplitPayment(int64 productId, bool splitPayment);
    bool ReadCashAccounting(bool* cashAccounting);
    bool WriteCashAccounting(bool cashAccounting);
    bool ReadDocument(int64 documentId, DocumentSale* sale);
    bool WriteDocument(int64 documentId, const DocumentSale& sale);
    // The facts of an invoice's lines, in the order its lines are stored (by line id).
    bool ReadLines(int64 documentId, std::vector<LineSale>* lines);
    // For a line just stored: a line with the defaults gets no row.
    bool WriteLine(int64 lineId, const LineSale& line);

    // Why the last call failed: the engine's text, or that the file lacks the tables.
    const std::string& Error() const { return fError; }

private:
    // True when the tables are there; otherwise true only for a default value (nothing
    // to keep), else false with the reason.
    bool CanWrite(bool isDefault, bool* skip);
    bool Exec(const std::string& statement, const std::vector<dbValue>& values);
    bool Fail();

    dbSQL& fDb;
    int fAvailable = -1; // -1 not asked yet
    std::string fError;
};
