/*
 * Routes typed, composed, pasted and dropped text through the owner's insertion filter before it
 * enters a single-line field. Pastes and drops from elsewhere share InsertFiltered; typed keys and
 * input-method commits call Filter themselves and go on to QLineEdit when it changes nothing.
 * Enter and loss of focus become commit requests to the owner's change listener, if it has one.
 */
#include "platform/interface/TextLineEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "platform/app/Beep.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"

namespace {

// A key that types text, as opposed to one that edits, moves or is a shortcut.
bool TypesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Keys such as Backspace, Tab and Escape carry a control character as their text, so a
    // non-empty text alone does not prove typing.
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // Alt is not tested, so a character typed with Alt still counts as text.
    return (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) == 0;
}

// text without the halves of surrogate pairs that have no other half: they stand for no
// character at all, and would reach the field as replacement characters.
QString WithoutLoneSurrogates(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); i++) {
        const QChar c = text[i];
        // Both halves of a valid pair are copied and the index skips the second; a high half at
        // the very end fails the bounds test and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

} // namespace

TextLineEdit::TextLineEdit(BTextView* owner) : fOwner(owner) {}

QString TextLineEdit::Filter(const QString& text) const
{
    // The selection goes along because insert() replaces it, so the filter can take into account
    // the text that will disappear.
    return QString::fromStdString(fOwner->FilterInsertion(WithoutLoneSurrogates(text).toStdString(),
                                                          selectedText().toStdString()));
}

bool TextLineEdit::InsertFiltered(const QString& text)
{
    if (isReadOnly())
        return false;
    const QString allowed = Filter(text);
    // Whatever the field refused is heard, never silently left out.
    QString given = text;
    // CR LF counts as one character, so a filter that turns it into a single one is not taken for
    // a refusal: "a\r\nb" counts as 3, not 4.
    given.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // UCS-4 lengths count code points, so a character stored as a surrogate pair counts once.
    if (allowed.toUcs4().size() < given.toUcs4().size())
        beep();
    // Inserting an empty string would delete the selected text, so a fully refused paste stops
    // here.
    if (allowed.isEmpty())
        return false;
    insert(allowed);
    return true;
}

void TextLineEdit::PasteFiltered(QClipboard::Mode mode)
{
    InsertFiltered(QGuiApplication::clipboard()->text(mode));
}

void TextLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Paste is caught first, since QLineEdit's own handling of the shortcut would insert the
    // clipboard unfiltered.
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered();
        event->accept();
        return;
    }
    BTextControl* control = fOwner->ChangeListener();
    if (control != nullptr && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        control->CommitRequested(true);
        event->accept();
        return;
    }
    if (!isReadOnly() && TypesText(event)) {
        const QString allowed = Filter(event->text());
        // Only a changed text is handled here; the event must then stop, or QLineEdit would insert
        // the original character as well.
        if (allowed != event->text()) {
            if (!allowed.isEmpty())
                insert(allowed);
            else
                beep(); // a refused character changes nothing, and says so
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    // Text still being composed is not filtered, only what the input method commits.
    if (commit.isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString allowed = Filter(commit);
    if (allowed == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (allowed.toUcs4().size() < commit.toUcs4().size())
        beep();
    // The copy differs from the event only in its commit string. It is sent even when that is
    // empty, so the composition still ends or moves on as the input method asked.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(allowed, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void TextLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The standard paste entry is the action wired to paste() (by name in Qt 6.4):
    // rewire it to the filter.
    for (QAction* action : menu->actions()) {
        // disconnect returns true only if it broke a connection, so the result itself identifies
        // the paste entry, whichever way it was connected.
        const bool wasPaste = disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
                              disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (wasPaste)
            connect(action, &QAction::triggered, this, [this] { PasteFiltered(); });
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // A read-only field takes the click too but pastes nothing; QLineEdit's own middle-click
        // paste is bypassed in both cases.
        if (!isReadOnly()) {
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteFiltered(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextLineEdit::dropEvent(QDropEvent* event)
{
    if (event->source() == this) { // moving text within the field adds nothing
        QLineEdit::dropEvent(event);
        return;
    }
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Dropping the selection first makes the text go in at the drop point instead of replacing
    // what was selected.
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    InsertFiltered(event->mimeData()->text());
    event->acceptProposedAction();
}

void TextLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    BTextControl* control = fOwner->ChangeListener();
    // Focus lost to a pop-up, such as the field's own context menu, is not the end of editing, so
    // nothing is committed then.
    if (control != nullptr && event->reason() != Qt::PopupFocusReason)
        control->CommitRequested(false);
}

void TextLineEdit::paintEvent(QPaintEvent* event)
{
    // The colour is synchronised before the base class paints, so this same pass can use it.
    fOwner->SyncTextColor();
    QLineEdit::paintEvent(event);
}
