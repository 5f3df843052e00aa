#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/BRect.h"
#include "platform/interface/BWindow.h"
#include "settings/DictionaryTraits.h"
#include "store/dbValue.h"

class BButton;
class BTextControl;
class ColumnListView;
class DictionaryItem;
class dbSQL;

// A dictionary window ("Ustawienia"): a list of the table's rows, a name field, a
// second field and the buttons "Dodaj", "Usuń" and "Zmień". Owns its connection.
// Every write runs in a transaction; a failure is rolled back and said in an alert,
// and the list shows only what was stored.
class CDictionaryWindow : public BWindow {
public:
    // Builds the window, opens its connection and loads the list. Not shown yet.
    explicit CDictionaryWindow(const DictionaryTraits& traits);
    ~CDictionaryWindow() override;

    using BWindow::Show;
    // Centres the window on the main window's frame and shows it.
    void Show(BRect mainFrame);
    void MessageReceived(BMessage* message) override;

    // Appends every stored row to the list (the VAT window adds "%" to numbered rows).
    void Load();
    // Stores a new row from the two fields; an empty one refuses it (marked, named in an
    // alert). The row is listed with the texts as typed. False when nothing was stored.
    bool AddPozycja();
    // Writes the two fields into the selected row; nothing without a selection.
    bool ChangePozycja();
    // Deletes the selected row; nothing without a selection.
    bool DelPozycja();
    // Limits typing: only the characters of allowed (all when empty), at most maxBytes
    // bytes of UTF-8 (no limit when 0).
    void InitTextControl(BTextControl* control, const char* allowed, int32 maxBytes);

    ColumnListView* List() const { return fList; }
    BTextControl* NameField() const { return fNameField; }
    BTextControl* ValueField() const { return fValueField; }
    BButton* AddButton() const { return fAddButton; }
    BButton* DeleteButton() const { return fDeleteButton; }
    BButton* ChangeButton() const { return fChangeButton; }

private:
    void CreateGUI();
    void CreateList(BView* box);
    BTextControl* AddField(BView* box, BRect frame, const char* name, const char* label,
                           const char* allowed, int32 maxBytes);
    BButton* MakeButton(BView* box, BRect frame, const char* name, const char* label,
                        uint32 code, bool enabled);
    void SelectionChanged();
    DictionaryItem* SelectedItem() const;
    // The text as stored: without "%" when the window has the percent rule.
    std::string Stored(const std::string& text) const;
    // The second field's text as stored and as listed; false when the window's rule refuses
    // it (the field marked, an alert says why).
    bool CheckValue(const std::string& typed, std::string* stored, std::string* shown);
    // Runs one statement in its own transaction; false (rolled back, said in an
    // alert) when anything failed. newId receives the row id of an insert.
    bool Write(const char* statement, const std::vector<dbValue>& values,
               int64* newId = nullptr);
    void ClearFields();

    const DictionaryTraits& fTraits;
    std::unique_ptr<dbSQL> fDb;
    ColumnListView* fList = nullptr;
    BTextControl* fNameField = nullptr;
    BTextControl* fValueField = nullptr;
    BButton* fDeleteButton = nullptr;
    BButton* fChangeButton = nullptr;
    BButton* fAddButton = nullptr;
};
