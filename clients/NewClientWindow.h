#pragma once
#include <array>
#include <string>

#include "platform/interface/BRect.h"
#include "platform/interface/ChangeGuard.h"
#include "platform/interface/BWindow.h"
#include "store/SaleDetails.h"

class BBox;
class BButton;
class BCheckBox;
class BMenuField;
class BTextControl;
class BView;
class CClientView;

// Command codes the client editor handles itself.
enum : uint32 {
    kMsgSaveClient = 'savk',
    kMsgCancelClient = 'quit',
};

// "Dane kontrahenta": enters a new client or changes a stored one. Runs every
// statement on the client tab's connection and reloads that tab's list after a save.
class NewClientWindow : public BWindow {
public:
    // The stored columns, in the order the statements name them.
    enum Column {
        kFirma,
        kSymbol,
        kUlicaNr,
        kKod,
        kMiasto,
        kNip,
        kImie,
        kNazwisko,
        kTel,
        kTel2,
        kEmail,
        kWww,
        kColumnCount
    };

    // mainFrame: the main window's frame, for placement; id: the client's row id,
    // or null for a new client. The window is not shown.
    NewClientWindow(BRect mainFrame, CClientView* clientView, const char* id);
    ~NewClientWindow() override;

    // Loads the stored texts of the client with this row id (empty when none).
    void GetRow(const char* id);
    // Centres the window on the main frame's centre and shows it.
    void Show() override;
    void MessageReceived(BMessage* message) override;
    // "Anuluj", Escape and the close box ask "Porzucić zmiany?" when something was
    // changed since the editor opened; the end of the program does not ask.
    bool QuitRequested() override;
    // True when something was changed since the editor opened.
    bool HasChanges() const { return fGuard.Changed(fTopView); }
    // True when the client was stored with its country and private mark (and the list
    // reloaded). False when refused: a required field is empty (the NIP is not required of
    // a private person), the NIP is no valid number of the chosen country (a Polish firm's
    // must be a valid NIP), or the name belongs to another client (the field is marked
    // and an alert says why); or when the database failed (said in an alert, nothing
    // stored).
    bool SaveClient();
    // Limits what can be typed: only the characters of allowed (all when empty),
    // at most maxBytes bytes of UTF-8 (no limit when 0).
    void InitTextControl(BTextControl* control, const char* allowed, int maxBytes);

    // The text control of a column's field.
    BTextControl* Field(Column column) const { return fFields[column]; }
    // "Kraj:" (every country of FA(3)'s list, Poland first) and "Osoba prywatna (bez NIP)".
    BMenuField* CountryField() const { return fCountry; }
    BCheckBox* PrivateBox() const { return fPrivate; }
    // The country marked in the menu, as its code ("PL" when none is).
    std::string Country() const;
    bool IsPrivate() const;

private:
    void CreateGUI();
    void CreateBuyerRow(BView* box);
    enum StoreResult { kStored, kRefused, kFailed };

    void ReadFields();
    // The first required field (in the order they are built) left empty, or null.
    BTextControl* FirstEmptyRequired() const;
    // Checks the name and writes the row in one transaction. kFailed (rolled back,
    // *error set to the engine's text) when a statement failed.
    StoreResult StoreRow(std::string* error);
    // True when another client has exactly this name; *failed on a database error.
    bool IsTakenName(bool* failed);
    // The client's row; its id in fSavedId (a new one for a client deleted meanwhile).
    bool WriteRow();
    // Shows the stored client's row in the client list, under its window's lock.
    void ReloadList();

    CClientView* fClientView;
    std::string fId; // empty for a new client
    bool fHasId;
    int64 fSavedId = 0; // the row the last save wrote
    BRect fMainFrame;
    std::array<std::string, kColumnCount> fTexts;
    std::array<BTextControl*, kColumnCount> fFields{};
    ClientBuyer fBuyer; // as stored
    BMenuField* fCountry = nullptr;
    BCheckBox* fPrivate = nullptr;
    BView* fTopView = nullptr;
    BButton* fSave = nullptr;
    BButton* fCancel = nullptr;
    ChangeGuard fGuard;
};
