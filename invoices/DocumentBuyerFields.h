#pragma once
#include <string>

class BMenu;
class BMenuField;
class BTextControl;
class BView;
struct DocumentHeader;
class dbSQL;

// The buyer of an invoice editor: the buyer and address fields, which only the client
// picker fills, and the picker itself (a small menu button right of the buyer, whose items
// send 'sefi' to the window).
class DocumentBuyerFields {
public:
    // Builds the fields and the picker on parent at their places.
    DocumentBuyerFields(BView* parent, dbSQL& db, const std::string& buyer,
                        const std::string& address);

    // Fills the client menu from the client catalogue.
    void GetFirmy();
    // Buyer and address of the first client named `firma`; no match changes nothing.
    void GetNabywca(const char* firma);
    // The client marked in the picker as buyer; none marked, nothing happens.
    void ClientChosen();

    // Takes the mark away before a save reads the buyer.
    void PrepareRead();
    // False when there is no buyer (said, marked, and the focus on the picker).
    bool CheckBuyer();
    void Read(DocumentHeader* header) const;

private:
    dbSQL& fDb;
    BTextControl* fBuyer = nullptr;
    BTextControl* fAddress = nullptr;
    BMenu* fClientMenu = nullptr;
    BMenuField* fClientField = nullptr;
};
