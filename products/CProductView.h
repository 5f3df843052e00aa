#pragma once
#include <memory>
#include <string>

#include "platform/interface/BView.h"

class BButton;
class CLVSearchBar;
class ColumnListView;
class dbSQL;

// Command codes the product tab sends to the main window.
enum : uint32 {
    kMsgAddProduct = 'addp',
    kMsgEditProduct = 'plid',
    kMsgDeleteProduct = 'delp',
    kMsgProductSelected = 'plsi',
};

// The "Produkty / Usługi" tab: the product catalogue with its three buttons. It owns
// its connection, which the product editor also uses; the editor reloads the list
// (ShowSaved, one row) while holding the list's looper lock.
class CProductView : public BView {
public:
    // Opens the connection, builds the controls and loads the list.
    explicit CProductView(BRect frame);
    ~CProductView() override; // closes the connection

    // Appends one row per stored product, in storage order. Does not empty the list.
    void LoadProducts();
    // Shows product id as it is stored now, without reading the rest: its row (or a new one)
    // at the place the list's sort gives, selected and in view.
    // replaced: the id the record had before, when the save stored it anew (0: none).
    void ShowSaved(int64 id, int64 replaced = 0);
    // Takes the row of product id (its text) out of the list, after a deletion.
    void RemoveRow(const char* id);
    // Deletes the product with this id and disables edit and delete. Does not reload.
    // False when the engine refused.
    bool DelProduct(const char* id);

    // Members the main window and the product editor use directly.
    std::unique_ptr<dbSQL> fDbSQL;
    BButton* fAddButton = nullptr;
    BButton* fEditButton = nullptr;
    BButton* fDeleteButton = nullptr;
    ColumnListView* fList = nullptr;
    CLVSearchBar* fSearch = nullptr; // "Szukaj:" above the list
};
