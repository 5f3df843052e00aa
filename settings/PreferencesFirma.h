#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/interface/BRect.h"
#include "platform/interface/BWindow.h"

class BBox;
class BButton;
class BCheckBox;
class BTextControl;
class BView;
class dbSQL;

// Command codes the company data window handles.
enum : uint32 {
    kMsgSaveConfig = 'savc',  // "Zapisz"
    kMsgCancelConfig = 'quit' // "Anuluj", and after a save
};

// "Ustawienia": the seller's own data, row 1 of table config. Reads the row once when
// built and writes all twelve values back with one update on "Zapisz".
class PreferencesFirma : public BWindow {
public:
    // The twelve values in the order config returns them.
    enum Value {
        kFirma,
        kUlicaNr,
        kKod,
        kMiasto,
        kNip,
        kImie,
        kNazwisko,
        kBank,
        kNrKonta,
        kNrKonta2,
        kMWystawienia,
        kTel,
        kValueCount
    };

    // Builds the window with its own connection; each field starts with its stored
    // value (empty when there is no row 1). Not shown yet.
    PreferencesFirma();
    ~PreferencesFirma() override;

    using BWindow::Show;
    // Centres the window on the main window's frame and shows it.
    void Show(BRect mainFrame);
    void MessageReceived(BMessage* message) override;

    // Reads the twelve values of config row 1; false (values left as they are) when
    // there is no such row or the query failed.
    bool LoadConfig();
    // Writes the twelve fields and the cash accounting mark to config row 1 in one
    // transaction. False when nothing was stored: a NIP or an account number whose check
    // digits are wrong (the field marked, an alert says why), no row 1, or a statement
    // failed (said in an alert).
    bool SaveConfig();
    // Limits typing: only the characters of allowed (all when empty), at most maxBytes
    // bytes of UTF-8 (no limit when 0).
    void InitTextControl(BTextControl* control, const char* allowed, int32 maxBytes);

    // The text control of a value (both account fields are named "n_konta").
    BTextControl* Field(Value value) const { return fFields[value]; }
    const std::string& StoredValue(Value value) const { return fValues[value]; }
    BCheckBox* CashAccountingBox() const { return fCashAccounting; }

private:
    void CreateGUI();
    BBox* AddBox(BView* parent, BRect frame, const char* label);
    void AddFields(BBox* box, int first, int end);
    void ReadFields();
    // True when the NIP or an account number is refused (marked and said).
    bool RefuseTyping();
    enum WriteResult { kWritten, kNoRow, kFailed };
    // The update of row 1 in one transaction, rolled back unless it all went through.
    WriteResult WriteConfig();

    std::unique_ptr<dbSQL> fDb;
    std::array<std::string, kValueCount> fValues;
    std::array<BTextControl*, kValueCount> fFields{};
    BCheckBox* fCashAccounting = nullptr;
    bool fCashAccountingMark = false; // as stored
    std::string fError;               // why the last write failed, beside the engine's text
};
