#pragma once
// Kit internal: the Qt editor of a BTextView.
#include <QClipboard>
#include <QLineEdit>

class BTextView;

// A line editor whose user input (typing, input methods, pasting, dropping) goes
// through the text view's filter, while editing keys keep working. Enter and
// leaving the field are told to the text control for its commit.
class TextLineEdit : public QLineEdit {
public:
    explicit TextLineEdit(BTextView* owner);

    // Inserts the clipboard's text (mode: clipboard or selection) as the user
    // would paste it: filtered and cut to the byte limit.
    void PasteFiltered(QClipboard::Mode mode = QClipboard::Clipboard);
    // Inserts text at the cursor (replacing the selection) as typed by the user.
    // False when nothing of it may go in (the field is then left as it was).
    bool InsertFiltered(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString Filter(const QString& text) const;

    BTextView* fOwner;
};
