#pragma once
// Kit internal: the button of a BMenuField.
#include <QPushButton>

// Opens its menu below itself without a nested event loop. A drop-down button
// (for a pop-up menu) shows its text at the left and an arrow at the right; a
// plain menu button shows its title centred, or a small arrow when it has none.
class MenuFieldButton : public QPushButton {
public:
    MenuFieldButton() = default;

    // The text shown (not a mnemonic: '&' is shown as it is).
    void SetLabel(const QString& label);
    const QString& Label() const { return fLabel; }
    void SetDropDown(bool dropDown);
    bool IsDropDown() const { return fDropDown; }
    // Width that shows the whole text and the arrow.
    int NaturalWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter opens the menu, as Space and a click do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString fLabel;
    bool fDropDown = false;
};
