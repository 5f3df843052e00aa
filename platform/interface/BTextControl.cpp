#include "platform/interface/BTextControl.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/interface/BTextView.h"
#include "platform/interface/ControlText.h"
#include "platform/qt/QtKit.h"

namespace {

// Room between the label's text and the editor when no divider is set.
constexpr float kLabelGap = 4;

bool IsBlack(rgb_color color) { return color.red == 0 && color.green == 0 && color.blue == 0; }

// The label of a text control: drawn in the control's high colour when that is not black
// (a field marked in red shows it in its label too, also while it is empty), else in the
// palette's text colour; a disabled field's label keeps that colour too.
class ControlLabel : public QLabel {
public:
    ControlLabel(BTextControl* control, QWidget* parent)
        : QLabel(parent), fControl(control),
          fNormal(palette().color(QPalette::Active, QPalette::WindowText))
    {
        SyncColor();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        SyncColor();
        QLabel::paintEvent(event);
    }

private:
    void SyncColor()
    {
        const rgb_color high = fControl->HighColor();
        SetColorOfAllGroups(this, QPalette::WindowText, IsBlack(high) ? fNormal : ToQColor(high));
    }

    BTextControl* fControl;
    QColor fNormal;
};


} // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label,
                           const char* initialText, BMessage* message, uint32 resizingMode,
                           uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags, new QWidget()),
      fLabelWidget(new ControlLabel(this, Peer())),
      fText(new BTextView(BRect(0, 0, frame.Width(), frame.Height()), "textview", BRect(),
                          B_FOLLOW_LEFT | B_FOLLOW_TOP, flags)),
      fDivider(0)
{
    fLabelWidget->setTextFormat(Qt::PlainText);
    fLabelWidget->setAlignment(ToQtAlignment(fLabelAlignment));
    fLabelWidget->setText(ToQString(Label()));
    if (*Label() != '\0')
        fDivider = std::ceil(StringWidth(Label()) + kLabelGap);
    fText->SetChangeListener(this);
    fText->SetText(initialText);
    AddChild(fText);
    Peer()->setFocusProxy(fText->Peer());
    SyncPeerGeometry();
}

BTextControl::~BTextControl() = default;

void BTextControl::SetText(const char* text)
{
    fText->SetText(text);
    fModified = false;
}

const char* BTextControl::Text() const { return fText->Text(); }

void BTextControl::SetDivider(float xCoordinate)
{
    fDivider = std::max(0.0f, xCoordinate);
    LayoutParts();
}

void BTextControl::SetAlignment(alignment label, alignment text)
{
    fLabelAlignment = label;
    fLabelWidget->setAlignment(ToQtAlignment(label));
    fText->SetAlignment(text);
}

void BTextControl::GetAlignment(alignment* label, alignment* text) const
{
    if (label != nullptr)
        *label = fLabelAlignment;
    if (text != nullptr)
        *text = fText->Alignment();
}

void BTextControl::SetModificationMessage(BMessage* message)
{
    fModificationMessage.reset(message);
}

void BTextControl::SetLabel(const char* label)
{
    BControl::SetLabel(label);
    fLabelWidget->setText(ToQString(Label()));
    LayoutParts();
}

void BTextControl::SetEnabled(bool enabled)
{
    BControl::SetEnabled(enabled);
    fText->Peer()->setEnabled(enabled);
    fText->SyncTextColor();
}

void BTextControl::SetFont(const BFont* font, uint32 mask)
{
    BControl::SetFont(font, mask);
    fText->SetFont(font, mask);
}

void BTextControl::MakeFocus(bool focus) { fText->MakeFocus(focus); }

void BTextControl::TextChangedByUser()
{
    fModified = true;
    if (fModificationMessage != nullptr)
        Invoke(fModificationMessage.get());
}

void BTextControl::CommitRequested(bool fromEnter)
{
    if (!fromEnter && !fModified)
        return;
    fModified = false;
    fCommittedByEnter = fromEnter;
    Invoke();
}

void BTextControl::SyncPeerGeometry()
{
    BControl::SyncPeerGeometry();
    QWidget* peer = Peer();
    int height = std::max(peer->height(), int(std::lround(fText->NaturalHeight())));
    peer->resize(peer->width(), height);
    LayoutParts();
}

void BTextControl::LayoutParts()
{
    const QSize size = Peer()->size();
    const int divider = std::min(int(std::lround(fDivider)), size.width());
    fText->MoveTo(float(divider), 0);
    fText->ResizeTo(float(std::max(0, size.width() - divider - 1)), float(size.height() - 1));
    // The editor centres its line rounding half a pixel down, the label up: one pixel
    // more of label height makes them round alike, so label and text share a baseline.
    fLabelWidget->setGeometry(0, 0, divider, size.height() + 1);
    fLabelWidget->setVisible(divider > 0);
}
