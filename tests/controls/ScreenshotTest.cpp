// One window with one of each control, kept as a picture (kit-controls.png in the
// build folder) of how the kit looks.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <string>

#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTabView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/InitTextControl.h"
#include "tests/controls/ControlsWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// A page-like view that draws a few lines, for the scroll view.
class PageView : public BView {
public:
    // The flag B_WILL_DRAW asks for Draw calls, and B_FOLLOW_NONE keeps the page at its size when
    // the scroll view around it is resized.
    explicit PageView(BRect frame) : BView(frame, "page", B_FOLLOW_NONE, B_WILL_DRAW)
    {
        SetViewColor(255, 255, 255);
    }
    void Draw(BRect) override
    {
        // A font stays set for the strings that follow, so the plain one has to be set again after
        // the heading.
        SetFont(be_bold_font);
        DrawString("FAKTURA VAT (ORYGINAŁ)", BPoint(20, 30));
        SetFont(be_plain_font);
        DrawString("Sprzedawca: Przedsiębiorstwo Handlowe Łódź", BPoint(20, 55));
        DrawString("Nabywca: Zakład Usług Ślusarskich", BPoint(20, 75));
        StrokeLine(BPoint(20, 85), BPoint(380, 85));
    }
};

// The label serves as the name of the view too, and no message is given, as nothing in this window
// is meant to react.
BTextControl* Field(BView* parent, BRect frame, const char* label, const char* text, float divider)
{
    auto* field = new BTextControl(frame, label, label, text, nullptr);
    field->SetDivider(divider);
    parent->AddChild(field);
    return field;
}

// The caller makes the menu, since its class decides the look of the button: a drop-down for
// BPopUpMenu, a titled or small button for BMenu. A negative marked leaves every item unmarked.
// The items go in before the mark, because ItemAt needs them there.
BMenuField* MenuField(BView* parent, BRect frame, const char* label, BMenu* menu,
                      std::initializer_list<const char*> items, int marked)
{
    for (const char* item : items)
        menu->AddItem(new BMenuItem(item, nullptr));
    if (marked >= 0)
        menu->ItemAt(marked)->SetMarked(true);
    auto* field = new BMenuField(frame, label, label, menu);
    parent->AddChild(field);
    return field;
}

void BuildCompanyBox(BView* top)
{
    auto* box = new BBox(BRect(10, 30, 330, 235), "firma");
    box->SetLabel("Dane firmy");
    top->AddChild(box);
    // The width is measured in the font in use, with two more spaces than the label itself has.
    // The three fields at the left share it, so their texts start at one x.
    const float divider = be_plain_font->StringWidth("Kod pocztowy:   ");
    Field(box, BRect(10, 20, 310, 40), "Nazwa firmy: ", "Przedsiębiorstwo Łódź", divider);
    BTextControl* code = Field(box, BRect(10, 50, 160, 70), "Kod pocztowy: ", "90-001", divider);
    // The limit of 6 bytes is just what "90-001" takes: five digits and a hyphen.
    InitTextControl(code, "0123456789-", 6);
    Field(box, BRect(170, 50, 310, 70), "NIP: ", "725-18-01-126", 35);
    BTextControl* number = Field(box, BRect(10, 80, 160, 100), "Numer: ", "0007", divider);
    number->SetHighColor(255, 0, 0); // a taken number
    BTextControl* buyer = Field(box, BRect(170, 80, 310, 100), "Miasto: ", "Kraków", 50);
    // Disabled on purpose, so that the picture also shows this state with text in it.
    buyer->SetEnabled(false);

    auto* payment = new BPopUpMenu("");
    MenuField(box, BRect(10, 110, 200, 130), "Forma płatności: ", payment, {"Gotówka", "Przelew"},
              1)
        ->SetDivider(be_plain_font->StringWidth("Forma platnosci: ") + 3);
    auto* codes = new BMenu("kod");
    codes->SetRadioMode(true);
    // There is no label, so a divider of 0 lets the button begin at the left edge of the frame.
    // The frame is 11 units wide and the button grows to fit "kod"; the client menu below has no
    // title and shows the small button.
    MenuField(box, BRect(10, 140, 20, 160), "", codes, {"P-01", "P-02"}, -1)->SetDivider(0);
    auto* clients = new BMenu("");
    MenuField(box, BRect(60, 140, 70, 160), "", clients, {"Firma A", "Firma B"}, -1)
        ->SetDivider(0);
    auto* total = new BStringView(BRect(100, 140, 310, 160), "dozaplaty", "Do zapłaty: 9.15 zł");
    // A copy gets the new size, so the shared be_bold_font keeps its own for everything else that
    // draws with it.
    BFont bold(be_bold_font);
    bold.SetSize(11);
    total->SetFont(&bold);
    box->AddChild(total);
    auto* original = new BCheckBox(BRect(10, 170, 160, 190), "original", "Oryginał", nullptr);
    original->SetValue(B_CONTROL_ON);
    box->AddChild(original);
    box->AddChild(new BCheckBox(BRect(170, 170, 310, 190), "kopia", "Kopia", nullptr));
}

void BuildTabs(BView* top)
{
    auto* tabs = new BTabView(BRect(340, 30, 690, 235), "tabs");
    tabs->SetFontSize(11);
    // All three pages use this rectangle. B_FOLLOW_ALL lets them change size together with the tab
    // view.
    const BRect inner(5, 5, 340, 150);
    auto* documents = new BView(inner, "Dokumenty", B_FOLLOW_ALL, B_WILL_DRAW);
    documents->SetViewColor(216, 216, 216);
    documents->AddChild(new BButton(BRect(10, 10, 130, 35), "badd", "Nowy dokument", nullptr));
    auto* del = new BButton(BRect(140, 10, 260, 35), "bdel", "Usuń dokument", nullptr);
    del->SetEnabled(false);
    documents->AddChild(del);
    // The phrase holds all nine Polish letters with marks, so a font that lacks one shows up in
    // the picture.
    documents->AddChild(new BStringView(BRect(10, 50, 260, 70), "", "Zażółć gęślą jaźń"));
    // No title is passed, only the view, whose name is the text for the tab.
    tabs->AddTab(documents);
    tabs->AddTab(new BView(inner, "Kontrahenci", B_FOLLOW_ALL, B_WILL_DRAW));
    tabs->AddTab(new BView(inner, "Produkty / Usługi", B_FOLLOW_ALL, B_WILL_DRAW));
    top->AddChild(tabs);
}

void BuildWindow(BWindow* window)
{
    auto* bar = new BMenuBar(BRect(0, 0, 1, 1), "menubar");
    auto* menu = new BMenu("Menu");
    menu->AddItem(new BMenuItem("Dane firmy...", nullptr));
    bar->AddItem(menu);
    bar->AddItem(new BMenu("Zestawienia"));
    bar->AddItem(new BMenu("Pomoc"));
    window->AddChild(bar);
    // The bar goes to the window itself, the other controls to its child root.
    BView* top = window->ChildRoot();
    BuildCompanyBox(top);
    BuildTabs(top);
    // The page is 401 by 201 units and its scroll view is only 111 high, so there is something to
    // scroll.
    auto* page = new PageView(BRect(0, 0, 400, 200));
    top->AddChild(new BScrollView("scroll", page, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true));
    // The scroll view is built around its target and takes no frame of its own. It is therefore
    // placed and sized afterwards, reached as the parent of the page.
    page->Parent()->MoveTo(10, 245);
    page->Parent()->ResizeTo(400, 110);
    // Top and bottom are both 300, so the frame settles only the place and the width of the
    // button.
    top->AddChild(new BButton(BRect(480, 300, 570, 300), "cancel", "Anuluj", nullptr));
    top->AddChild(new BButton(BRect(580, 300, 680, 300), "save", "Zapisz", nullptr));
    // The window runs from 50 to 750 and from 50 to 430, so its inside ends at 700 and 380. This
    // line reaches both ends exactly, and the check that controls stay inside leaves it no slack.
    auto* status = new BStringView(BRect(0, 365, 700, 380), "", "Gotowy");
    status->SetFontSize(10);
    top->AddChild(status);
}

// Scrolled content may be larger than the window: the scroll view shows it.
bool InScrolledArea(const QWidget* widget)
{
    // The walk starts at the parent, so a scroll area itself still has to fit the window; only
    // what lies inside one is let off. It ends at the top-level widget, which has no parent.
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(w) != nullptr)
            return true;
    }
    return false;
}

using ScreenshotTest = kt::GuiTest;

TEST_F(ScreenshotTest, EveryControlShowsInsideTheWindow)
{
    auto* window = new ControlsWindow(BRect(50, 50, 750, 430));
    BuildWindow(window);
    // Layout and showing must be finished before positions are read and the picture is taken.
    kt::RunUntilIdle();
    QWidget* peer = window->Peer();
    // The search goes through all levels, so positions are mapped to the window before comparing.
    // Hidden widgets, such as the pages of the tabs not in front, and popups, which are windows of
    // their own, are left out.
    for (QWidget* child : peer->findChildren<QWidget*>()) {
        if (!child->isVisible() || child->isWindow() || InScrolledArea(child))
            continue;
        QRect inWindow(child->mapTo(peer, QPoint(0, 0)), child->size());
        EXPECT_TRUE(peer->rect().contains(inWindow))
            << child->metaObject()->className() << " " << child->objectName().toStdString();
    }
    const std::string path = std::string(KOLVEX_BINARY_DIR) + "/kit-controls.png";
    // A new run replaces the picture. save returns false if the file cannot be written, and that
    // fails the test.
    EXPECT_TRUE(peer->grab().toImage().save(QString::fromStdString(path)));
}

} // namespace
