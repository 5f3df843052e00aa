#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "store/SaleDetails.h"

class dbSQL;

// The header of an invoice as the editor saves it.
struct DocumentHeader {
    std::string numer;  // number "/" series
    std::string issued; // data_wystawienia, as typed
    std::string sold;   // data_sprzedazy, as typed
    std::string place;
    std::string buyer;  // the name of the client whose data is copied
    int32 payment = 0;  // 0 "Gotówka", 1 "Przelew"
    int32 term = 0;     // 1-based position in the term menu, 0 for none
    bool grossPrices = false; // the lines were typed and priced gross
    // A buyer typed in the window rather than copied from the client named `buyer`:
    // nabywca_nazwa is then `buyer`, the rest comes from here.
    bool typedBuyer = false;
    std::string buyerAddress, buyerCode, buyerTown, buyerNip, buyerContact;
};

// One line as it is stored.
struct DocumentLine {
    std::string name;
    std::string net;       // suma_netto
    std::string rate;      // without "%"
    std::string quantity;
    std::string pkwiu;
    std::string unit;
    std::string unitPrice; // netto
    bool splitPayment = false; // annex 15 goods or services
    // Priced gross: the unit gross price as typed and the line's gross value; else empty.
    std::string unitGross{}, gross{};
};

// Writes an invoice - header, lines and total - in one transaction on the given
// connection: all of it or, on any failure, none of it. Every user text is bound. With
// the buyer's data it copies the client's country and private mark; with the lines,
// their split payment marks and gross prices (SaleDetails).
class DocumentWriter {
public:
    enum Outcome {
        kSaved,       // committed; SavedId() is the invoice's id
        kNumberTaken, // a new invoice whose number exists: nothing written
        kFailed,      // a statement failed: rolled back, Error() says why
    };

    explicit DocumentWriter(dbSQL& db);

    // What a document of another kind writes beside its header and lines, in the same
    // transaction, given the document's id; false (error set) fails the whole save.
    using Addition = std::function<bool(int64 id, std::string* error)>;

    // Saves a new invoice (id <= 0) after checking that its number is free, or the stored
    // invoice `id` (no number check; re-created under its id if it was deleted meanwhile);
    // then `addition`, when given.
    Outcome Save(const DocumentHeader& header, const std::vector<DocumentLine>& lines, int64 id,
                 const Addition& addition = nullptr);

    // Replaces the lines of invoice `id` and sets its total (the sum of the lines' grosses,
    // 0 when negative; on a gross-priced invoice their gross values as typed). Inside
    // Save's transaction; true when every statement succeeded.
    bool SaveProdukty(int64 id, const std::vector<DocumentLine>& lines, bool grossPrices = false);

    int64 SavedId() const { return fSavedId; }
    // True when the last Save checked a new invoice's number and found it free (whatever
    // came after); false when it was taken or the check could not run.
    bool NumberWasFree() const { return fNumberFree; }
    // The engine's text of the failure that made the last Save fail.
    const std::string& Error() const { return fError; }

private:
    struct Buyer;

    Outcome Write(const DocumentHeader& header, const std::vector<DocumentLine>& lines, int64 id,
                  const Addition& addition);
    // *taken when another invoice has this number. False on a database error.
    bool IsNumberTaken(const std::string& numer, bool* taken);
    // The buyer's six columns: typed in the window, or copied from the client named so.
    bool FindBuyer(const DocumentHeader& header, Buyer* buyer);
    bool Exists(int64 id, bool* exists);
    // explicitId > 0 inserts under that id (an invoice deleted while it was open).
    bool InsertHeader(const DocumentHeader& header, const Buyer& buyer, int64 explicitId);
    bool UpdateHeader(const DocumentHeader& header, const Buyer& buyer, int64 id);
    // The buyer's facts and the pricing beside the header: those of the matched client, or
    // those the invoice had when no client matched.
    bool SaveSale(const DocumentHeader& header, const Buyer& buyer, int64 id);
    // Keeps the first failure's text: error, or the engine's when error is empty. False.
    bool Fail(const std::string& error = std::string());

    dbSQL& fDb;
    SaleDetails fDetails;
    int64 fSavedId = 0;
    bool fNumberFree = false;
    std::string fError;
};
