/*
 * Walks a window's views depth first and compares the room each text needs with the room its Qt
 * widget has. CutTexts() starts the walk at the top-level views, and CollectCutTexts() adds its
 * findings to one shared list, a parent's before its children's. Sizes are read as they stand, so
 * the window must be laid out first.
 */
#include "tests/support/CutTexts.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/MenuFieldButton.h"

namespace {

// Room a push button's frame takes on each side of its text.
constexpr int kButtonFrame = 2;

int TextWidth(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(text);
}

// One line per text that its widget shows cut off.
void CollectCutTexts(BView* view, std::vector<std::string>* cut)
{
    const std::string name = view->Name();
    // The first type that matches decides how the view is measured. A view of no listed type adds
    // nothing itself, but its children are still visited.
    if (auto* button = dynamic_cast<BButton*>(view)) {
        auto* peer = static_cast<QPushButton*>(button->Peer());
        // With the frame, a text 60 pixels wide needs a button of at least 64.
        if (TextWidth(peer, peer->text()) + 2 * kButtonFrame > peer->width())
            cut->push_back("button " + peer->text().toStdString());
    } else if (auto* box = dynamic_cast<BCheckBox*>(view)) {
        auto* peer = static_cast<QCheckBox*>(box->Peer());
        // The size hint counts the box and its spacing as well as the text.
        if (peer->sizeHint().width() > peer->width())
            cut->push_back("check box " + peer->text().toStdString());
    } else if (auto* field = dynamic_cast<BTextControl*>(view)) {
        auto* label = field->Peer()->findChild<QLabel*>();
        // isVisibleTo() asks whether the label would show once its peer does, so this also works
        // in a window that is not on screen.
        if (label != nullptr && label->isVisibleTo(field->Peer()) &&
            TextWidth(label, label->text()) > label->width())
            cut->push_back("label " + label->text().toStdString());
    } else if (auto* menu = dynamic_cast<BMenuField*>(view)) {
        MenuFieldButton* shown = menu->Button();
        if (shown->NaturalWidth() > shown->width())
            cut->push_back("menu " + shown->Label().toStdString());
    } else if (auto* string = dynamic_cast<BStringView*>(view)) {
        auto* peer = static_cast<QLabel*>(string->Peer());
        // A text that wraps is cut when its lines need more height than it has.
        const bool cutOff = peer->wordWrap() ? peer->heightForWidth(peer->width()) > peer->height()
                                             : TextWidth(peer, peer->text()) > peer->width();
        if (cutOff)
            cut->push_back("text " + peer->text().toStdString());
    } else if (auto* list = dynamic_cast<ColumnListView*>(view)) {
        auto* tree = static_cast<QTreeView*>(list->Peer());
        QHeaderView* header = tree->header();
        for (int i = 0; i < header->count(); i++) {
            const QString label = tree->model()->headerData(i, Qt::Horizontal).toString();
            // A hidden section has size 0, so without this test its label would count as cut.
            if (header->isSectionHidden(i) || label.isEmpty())
                continue;
            // The header's own margins take a few pixels on each side of the label.
            if (TextWidth(header, label) + 6 > header->sectionSize(i))
                cut->push_back("column " + label.toStdString());
        }
    }
    // Runs for matched views too, since they can hold children of their own.
    for (int32 i = 0; i < view->CountChildren(); i++)
        CollectCutTexts(view->ChildAt(i), cut);
}

} // namespace

std::vector<std::string> CutTexts(BWindow* window)
{
    std::vector<std::string> cut;
    for (int32 i = 0; i < window->CountChildren(); i++)
        CollectCutTexts(window->ChildAt(i), &cut);
    return cut;
}
