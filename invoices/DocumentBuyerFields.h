#pragma once
#include <string>

#include "platform/interface/BRect.h"

class BChooserField;
class BTextControl;
class BView;
struct DocumentHeader;
class dbSQL;

// The buyer of an invoice editor. Picked (the invoice editor): the buyer and address
// fields, which only the client picker fills (the buyer's data is copied from the client
// when the invoice is saved). Typed (a correction's buyer after it): name, NIP, street,
// postal code and town in a box of their own, as the document states them, each editable;
// the picker fills them from the catalogue. The picker is a small chooser button right of
// the name, whose choice sends 'sefi' to the window.
class DocumentBuyerFields {
public:
    // The buyer as a document states it (documents.nabywca_*).
    struct Typed {
        std::string name, street, code, town, nip, contact;
    };

    // Picked: the fields and the picker on parent at the invoice editor's places.
    DocumentBuyerFields(BView* parent, dbSQL& db, const std::string& buyer,
                        const std::string& address);
    // Typed: a box labelled `label` at `box` on parent, filled with `buyer`.
    DocumentBuyerFields(BView* parent, BRect box, const char* label, dbSQL& db, const Typed& buyer);

    // Fills the client chooser from the client catalogue.
    void GetFirmy();
    // Buyer and address (typed: every field) of the first client named `firma`; no match
    // changes nothing.
    void GetNabywca(const char* firma);
    // The client marked in the picker as buyer; none marked, nothing happens.
    void ClientChosen();

    // Takes the marks away before a save reads the buyer.
    void PrepareRead();
    // False when there is no buyer (said, marked, and the focus on the picker or the name).
    bool CheckBuyer();
    void Read(DocumentHeader* header) const;
    // What the typed fields hold now (picked: the name and street only).
    Typed Current() const;
    // The NIP field, for a refusal that names it (null when picked).
    BTextControl* NipField() const { return fNip; }

private:
    void CreatePicker(BView* parent, BRect frame);

    dbSQL& fDb;
    bool fTyped = false;
    std::string fContact; // not shown: kept as the document had it, or the client's
    BTextControl* fBuyer = nullptr;
    BTextControl* fAddress = nullptr;
    BTextControl* fNip = nullptr;
    BTextControl* fCode = nullptr;
    BTextControl* fTown = nullptr;
    BChooserField* fClientField = nullptr;
};
