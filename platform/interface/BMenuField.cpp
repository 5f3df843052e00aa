/*
 * Shows a label and a button side by side and opens a menu from the button. Init wraps the menu in
 * one BMenuItem, and that item's action drives the display: a change of the item updates the
 * button's text and lays the field out again. A click goes to OpenMenu, which places the pop-up
 * according to the marked item. Sizes are settled in SyncPeerGeometry, which grows or shrinks the
 * peer widget and then has LayoutParts split it at the divider.
 */
#include "platform/interface/BMenuField.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <cmath>

#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/MenuFieldButton.h"
#include "platform/qt/QtKit.h"

namespace {

// Room between the label's text and the button when no divider is set.
constexpr float kLabelGap = 4;

} // namespace

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags, new QWidget()), fMenu(menu),
      fLabelWidget(new QLabel(Peer())), fButton(new MenuFieldButton()), fDivider(0)
{
    Init(label, menu);
}

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       bool fixedSize, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags, new QWidget()), fMenu(menu),
      fLabelWidget(new QLabel(Peer())), fButton(new MenuFieldButton()), fDivider(0),
      fFixedSize(fixedSize)
{
    Init(label, menu);
}

void BMenuField::Init(const char* label, BMenu* menu)
{
    // A null menu is replaced by an empty one with no name, so the other methods use fMenu without
    // a null check.
    if (fMenu == nullptr)
        fMenu = new BMenu("");
    fMenu->SetOwnerView(this);
    fMenu->AttachPopupTo(Peer());
    // From here the item owns the menu, since its destructor deletes its submenu; fMenu is a plain
    // pointer that is good as long as fItem lives.
    fItem = std::make_unique<BMenuItem>(fMenu);
    fLabel = label != nullptr ? label : "";
    fLabelWidget->setTextFormat(Qt::PlainText);
    fLabelWidget->setText(ToQString(fLabel.c_str()));
    // Rounded up so that the text is not cut: a label 41.3 wide gives 45.3 with the gap, and a
    // divider of 46. An empty label leaves it at 0.
    if (!fLabel.empty())
        fDivider = std::ceil(StringWidth(fLabel.c_str()) + kLabelGap);

    fButton->setParent(Peer());
    fButton->setFocusPolicy((Flags() & B_NAVIGABLE) ? Qt::StrongFocus : Qt::NoFocus);
    Peer()->setFocusProxy(fButton); // MakeFocus lands on the button
    // Tests the argument, not fMenu: the stand-by menu made for null is no pop-up menu and gets no
    // drop-down look.
    fButton->SetDropDown(dynamic_cast<BPopUpMenu*>(menu) != nullptr);
    fButton->SetLabel(ToQString(fItem->Label()));
    QObject::connect(fItem->Action(), &QAction::changed, fButton, [this] {
        fButton->SetLabel(ToQString(fItem->Label()));
        SyncPeerGeometry(); // a longer label makes a wider button
    });
    QObject::connect(fButton, &QPushButton::clicked, fButton, [this] { OpenMenu(); });
    SyncPeerGeometry();
}

void BMenuField::OpenMenu()
{
    QMenu* popup = fMenu->MenuPeer();
    BMenuItem* marked = fMenu->FindMarked();
    // Without a marked item the pop-up opens just below the button.
    if (marked == nullptr) {
        popup->popup(fButton->mapToGlobal(QPoint(0, fButton->height())));
        return;
    }
    // The marked item lies over the button, under the pointer, and is the keyboard's
    // starting point: Enter keeps it, Down goes to the next one.
    popup->popup(fButton->mapToGlobal(QPoint(0, 0)), marked->Action());
    popup->setActiveAction(marked->Action());
}

BMenuField::~BMenuField()
{
    // The item goes first (with the menu); its last changes must not reach the button.
    QObject::disconnect(fItem->Action(), nullptr, fButton, nullptr);
    // Destroys the menu as well, so fMenu must not be used after this.
    fItem.reset();
}

void BMenuField::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    fLabelWidget->setText(ToQString(fLabel.c_str()));
    // The divider stays where it was, so the parts are placed anew but the peer keeps its size.
    LayoutParts();
}

void BMenuField::SetDivider(float xCoordinate)
{
    fDivider = std::max(0.0f, xCoordinate);
    SyncPeerGeometry();
}

void BMenuField::SetEnabled(bool enabled)
{
    fEnabled = enabled;
    fButton->setEnabled(enabled);
    fLabelWidget->setEnabled(enabled);
}

void BMenuField::SetFont(const BFont* font, uint32 mask)
{
    BView::SetFont(font, mask);
    BFont own;
    GetFont(&own);
    fMenu->MenuPeer()->setFont(ToQFont(own));
    SyncPeerGeometry();
}

const char* BMenuField::ButtonLabel() const { return fItem->Label(); }

float BMenuField::NaturalHeight() const { return float(fButton->sizeHint().height()); }

void BMenuField::SyncPeerGeometry()
{
    BView::SyncPeerGeometry();
    QWidget* peer = Peer();
    const int divider = int(std::lround(fDivider));
    // With a peer 150 wide and the divider at 50, a fixed-size field gets a button of 100.
    // Otherwise a natural width of 80 makes the peer 130 wide.
    const int buttonWidth =
        fFixedSize ? std::max(0, peer->width() - divider) : fButton->NaturalWidth();
    const int height = std::max(peer->height(), int(std::lround(NaturalHeight())));
    peer->resize(divider + buttonWidth, height);
    LayoutParts();
}

void BMenuField::LayoutParts()
{
    const QSize size = Peer()->size();
    // The divider is held within the peer: at 50 in a peer 40 wide, the label gets 40 and the
    // button 0.
    const int divider = std::min(int(std::lround(fDivider)), size.width());
    fLabelWidget->setGeometry(0, 0, divider, size.height());
    fLabelWidget->setVisible(divider > 0 && !fLabel.empty());
    fButton->setGeometry(divider, 0, std::max(0, size.width() - divider), size.height());
}
