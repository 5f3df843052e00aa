#pragma once
// Kit internal: the pop-up of a BChooserField: a search field over the list of choices.
#include <QFrame>
#include <functional>

#include "platform/app/SupportDefs.h"

class ChooserModel;
class QLineEdit;
class QListView;

class ChooserPopup : public QFrame {
public:
    // chosen: called with the choice the user takes (the pop-up has closed).
    ChooserPopup(ChooserModel* model, std::function<void(int32 choice)> chosen);

    // Shows the pop-up with its top-left corner at `at` (screen), at least `width` wide,
    // the search empty and `marked` (-1: none) current; the keyboard in the search field.
    void Open(const QPoint& at, int width, int32 marked);

    QLineEdit* SearchField() const { return fSearch; }
    QListView* List() const { return fList; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Searched(const QString& text);
    void Take(const QModelIndex& index);

    ChooserModel* fModel;
    std::function<void(int32 choice)> fChosen;
    QLineEdit* fSearch;
    QListView* fList;
    int32 fMarked = -1;
};
