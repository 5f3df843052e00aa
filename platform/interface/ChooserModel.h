#pragma once
// Kit internal: the rows of a BChooserField's list, the choices a search keeps.
#include <QAbstractListModel>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"

class ChooserModel : public QAbstractListModel {
public:
    struct Choice {
        std::string label;
        std::string detail; // shown beside the label (may be empty)
    };

    ChooserModel() = default;

    // The choices, in Polish collation of their labels (equal labels keep their order).
    void SetChoices(std::vector<Choice> choices);
    const std::vector<Choice>& Choices() const { return fChoices; }

    // Keeps the choices whose label or detail contain text, without case or accents;
    // empty: every choice.
    void Search(const std::string& text);
    // The choice of a row, and the row of a choice (-1 when the search hides it).
    int32 ChoiceOf(int row) const;
    int RowOf(int32 choice) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Choice> fChoices;
    bool fSearching = false;
    std::vector<int32> fRows; // while searching: the rows' choices
    // What a search looks in, made at the first search: the folded label and detail of
    // each choice, one after the other, each ending with NUL.
    std::string fFolded;
    std::vector<uint32> fStarts;
};
