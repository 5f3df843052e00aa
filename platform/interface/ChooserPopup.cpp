/*
 * Shows a search line above a list and reports the choice the user takes through a callback.
 * Typing refilters the model through Searched, which also picks the current row; a click or Enter
 * goes through Take, which hides the pop-up before the callback runs. The keyboard focus stays in
 * the search line, and the event filter hands the list its navigation keys.
 */
#include "platform/interface/ChooserPopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "platform/interface/ChooserModel.h"

namespace {
constexpr int kVisibleRows = 14;
} // namespace

// The model is neither copied nor owned here, so it must outlive the pop-up.
ChooserPopup::ChooserPopup(ChooserModel* model, std::function<void(int32 choice)> chosen)
    : QFrame(nullptr, Qt::Popup), fModel(model), fChosen(std::move(chosen)),
      fSearch(new QLineEdit(this)), fList(new QListView(this))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(fSearch);
    layout->addWidget(fList);
    fSearch->setPlaceholderText(QStringLiteral("Szukaj..."));
    fList->setModel(fModel);
    // One row height for all: a list of any length shows at once.
    fList->setUniformItemSizes(true);
    fList->setSelectionMode(QAbstractItemView::SingleSelection);
    fList->setFocusPolicy(Qt::NoFocus);
    fList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fSearch->installEventFilter(this);
    QObject::connect(fSearch, &QLineEdit::textEdited, this,
                     [this](const QString& text) { Searched(text); });
    QObject::connect(fList, &QListView::clicked, this, [this](const QModelIndex& index) { Take(index); });
}

void ChooserPopup::Open(const QPoint& at, int width, int32 marked)
{
    fMarked = marked;
    fSearch->clear();
    // clear() emits no textEdited, so the full list is restored by hand. It has to happen before
    // the row height is measured, since a list still filtered to nothing has no row 0.
    Searched(QString());
    const int rowHeight = fList->sizeHintForRow(0) > 0 ? fList->sizeHintForRow(0) : fontMetrics().height() + 2;
    // A row height of 20 and a search line of 24 give 24 + 20 * 14 + 12 = 316 pixels; a width of
    // 200 is raised to 320.
    resize(std::max(width, 320), fSearch->sizeHint().height() + rowHeight * kVisibleRows + 12);
    move(at);
    show();
    fSearch->setFocus(Qt::PopupFocusReason);
}

void ChooserPopup::Searched(const QString& text)
{
    fModel->Search(text.toStdString());
    // An empty search shows the marked choice; a search the first it keeps.
    const int row = text.isEmpty() ? fModel->RowOf(fMarked) : (fModel->rowCount() > 0 ? 0 : -1);
    // With no row to show, the current index is left invalid, and Enter then takes nothing.
    if (row < 0) {
        fList->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex current = fModel->index(row);
    fList->setCurrentIndex(current);
    fList->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void ChooserPopup::Take(const QModelIndex& index)
{
    const int32 choice = fModel->ChoiceOf(index.row());
    if (choice < 0)
        return;
    hide();
    fChosen(choice);
}

bool ChooserPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != fSearch || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        // The arrows move in the list while the keyboard stays in the search.
        QApplication::sendEvent(fList, event);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (fList->currentIndex().isValid())
            Take(fList->currentIndex());
        // Enter is consumed even when nothing is current, so it never reaches the search line.
        return true;
    case Qt::Key_Escape:
        hide();
        return true;
    default:
        return QFrame::eventFilter(watched, event);
    }
}
