#pragma once
#include <memory>
#include <string>

#include "platform/interface/BView.h"

class BButton;
class CLVSearchBar;
class ColumnListView;
class dbSQL;

// Command codes the client tab sends to the main window.
enum : uint32 {
    kMsgAddClient = 'addc',
    kMsgEditClient = 'clid',
    kMsgDeleteClient = 'delc',
    kMsgClientSelected = 'clsi',
};

// The "Kontrahenci" tab: the client catalogue with its three buttons. It owns its
// connection, which the client editor also uses; after a save the editor shows the one row
// (ShowSaved) while holding the list's looper lock.
class CClientView : public BView {
public:
    // Opens the connection, builds the controls and loads the list.
    explicit CClientView(BRect frame);
    ~CClientView() override; // closes the connection

    void CreateGUI(BRect frame);
    // Appends one row per stored client, in storage order. Does not empty the list.
    void LoadData();
    // Shows client id as it is stored now, without reading the rest: its row (or a new one)
    // at the place the list's sort gives, selected and in view.
    // replaced: the id the record had before, when the save stored it anew (0: none).
    void ShowSaved(int64 id, int64 replaced = 0);
    // Takes the row of client id (its text) out of the list, after a deletion.
    void RemoveRow(const char* id);
    // Deletes the client with this id and disables edit and delete. Does not reload.
    // False when the engine refused.
    bool DelProduct(const char* id);

    // Members the main window and the client editor use directly.
    std::unique_ptr<dbSQL> fDbSQL;
    BButton* fAddButton = nullptr;
    BButton* fEditButton = nullptr;
    BButton* fDeleteButton = nullptr;
    ColumnListView* fList = nullptr;
    CLVSearchBar* fSearch = nullptr; // "Szukaj:" above the list
};
