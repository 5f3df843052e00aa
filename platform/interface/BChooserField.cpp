/*
 * Shows a button that drops down a searchable list, and reports the choice taken by posting the
 * control's message. The model holds the choices, and every index here is a place in the model's
 * order, not in the order the caller passed. The pop-up is made at the first opening, reads that
 * same model and hands the user's pick back to Choose.
 */
#include "platform/interface/BChooserField.h"

#include <QLineEdit>
#include <QListView>

#include <algorithm>
#include <cmath>

#include "platform/app/BMessage.h"
#include "platform/interface/BFont.h"
#include "platform/interface/ChooserModel.h"
#include "platform/interface/ChooserPopup.h"
#include "platform/interface/MenuFieldButton.h"
#include "platform/qt/QtKit.h"

BChooserField::BChooserField(BRect frame, const char* name, const char* buttonLabel,
                             BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, buttonLabel, message, resizingMode, flags, new MenuFieldButton()),
      fModel(std::make_unique<ChooserModel>())
{
    MenuFieldButton* button = Button();
    button->SetLabel(ToQString(buttonLabel));
    button->setFocusPolicy((flags & B_NAVIGABLE) ? Qt::StrongFocus : Qt::NoFocus);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Open(); });
    // A virtual call made by a base constructor can't reach this class's override, so the natural
    // width is applied here, once the label is set.
    SyncPeerGeometry();
}

// Defaulted here because the header only forward-declares the model and pop-up types. Members are
// destroyed in reverse order, so the pop-up goes before the model it points to.
BChooserField::~BChooserField() = default;

MenuFieldButton* BChooserField::Button() const
{
    return static_cast<MenuFieldButton*>(Peer());
}

void BChooserField::SetChoices(const std::vector<std::pair<std::string, std::string>>& choices)
{
    std::vector<ChooserModel::Choice> made;
    made.reserve(choices.size());
    for (const auto& [label, detail] : choices)
        made.push_back({label, detail});
    fModel->SetChoices(std::move(made));
    // The old index could name a different choice in the new list.
    fMarked = -1;
}

int32 BChooserField::CountChoices() const
{
    return static_cast<int32>(fModel->Choices().size());
}

const char* BChooserField::LabelAt(int32 index) const
{
    if (index < 0 || index >= CountChoices())
        return "";
    return fModel->Choices()[static_cast<size_t>(index)].label.c_str();
}

const char* BChooserField::DetailAt(int32 index) const
{
    if (index < 0 || index >= CountChoices())
        return "";
    return fModel->Choices()[static_cast<size_t>(index)].detail.c_str();
}

int32 BChooserField::IndexOf(const char* label) const
{
    const auto& choices = fModel->Choices();
    auto found = std::find_if(choices.begin(), choices.end(),
                              [label](const ChooserModel::Choice& c) { return c.label == label; });
    return found == choices.end() ? -1 : static_cast<int32>(found - choices.begin());
}

const char* BChooserField::MarkedLabel() const
{
    return LabelAt(fMarked);
}

void BChooserField::SetMarked(int32 index)
{
    // With 3 choices, 2 is kept while 3 or -5 clears the mark. Nothing is posted.
    fMarked = index >= 0 && index < CountChoices() ? index : -1;
}

void BChooserField::Open()
{
    if (!IsEnabled())
        return;
    if (!fPopup) {
        fPopup = std::make_unique<ChooserPopup>(fModel.get(), [this](int32 choice) { Choose(choice); });
        fPopup->setFont(Button()->font());
    }
    MenuFieldButton* button = Button();
    fPopup->Open(button->mapToGlobal(QPoint(0, button->height())), button->width(), fMarked);
}

void BChooserField::Close()
{
    if (fPopup)
        fPopup->hide();
}

bool BChooserField::IsOpen() const
{
    return fPopup && fPopup->isVisible();
}

void BChooserField::Choose(int32 index)
{
    if (index < 0 || index >= CountChoices())
        return;
    Close();
    fMarked = index;
    // Works on a copy, so the control's own message never gains an index.
    BMessage chosen(Command());
    if (Message() != nullptr)
        chosen = *Message();
    // AddInt32 appends, so an "index" already in the message would otherwise stay in front of the
    // new one.
    chosen.RemoveName("index");
    chosen.AddInt32("index", index);
    if (Message() != nullptr)
        Invoke(&chosen);
}

void BChooserField::SetEnabled(bool enabled)
{
    BControl::SetEnabled(enabled);
    Button()->setEnabled(enabled);
    if (!enabled)
        Close();
}

void BChooserField::SetFont(const BFont* font, uint32 mask)
{
    BView::SetFont(font, mask);
    // The mask may have taken only part of font, so the merged result is read back for the pop-up.
    BFont own;
    GetFont(&own);
    if (fPopup)
        fPopup->setFont(ToQFont(own));
    SyncPeerGeometry();
}

QLineEdit* BChooserField::SearchField() const
{
    return fPopup ? fPopup->SearchField() : nullptr;
}

QListView* BChooserField::List() const
{
    return fPopup ? fPopup->List() : nullptr;
}

void BChooserField::SyncPeerGeometry()
{
    BView::SyncPeerGeometry();
    MenuFieldButton* button = Button();
    // A frame 18 high with a hint of 24 gives 24; one 30 high stays 30.
    const int height = std::max(button->height(), button->sizeHint().height());
    button->resize(button->NaturalWidth(), height);
}
