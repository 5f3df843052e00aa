// The status bar: its value within 0 and the maximum, and the texts it shows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "platform/interface/BStatusBar.h"
#include "tests/controls/ControlsWindow.h"
#include "tests/support/TestSupport.h"

namespace {

using StatusBarTest = kt::GuiTest;

// The bar's filled share, in thousandths.
int Filled(BStatusBar* bar)
{
    // The share is worked out from the range of the QProgressBar, so the tests do not depend on
    // the scale the kit gives it. The range must not be empty, as it is the divisor.
    const QProgressBar* progress = kt::PeerOf(bar)->findChild<QProgressBar*>();
    return 1000 * (progress->value() - progress->minimum()) /
           (progress->maximum() - progress->minimum());
}

// The labels come in child order, left before right.
std::vector<std::string> Shown(BStatusBar* bar)
{
    std::vector<std::string> texts;
    for (const QLabel* label : kt::PeerOf(bar)->findChildren<QLabel*>())
        texts.push_back(label->text().toStdString());
    return texts;
}

TEST_F(StatusBarTest, UpdatesMoveTheBarWithinItsMaximum)
{
    auto* window = new ControlsWindow();
    auto* bar = new BStatusBar(BRect(10, 10, 300, 40), "postep", "Faktura ", " z 3");
    window->AddChild(bar);
    bar->SetMaxValue(3);
    struct Step {
        float delta;
        float value;
        int filled;
    };
    // Update adds to the value and the result is held within the range: 1, then 2, then 2 + 5 = 7
    // cut to 3, then 3 - 9 = -6 raised to 0.
    for (const Step& step : {Step{1, 1, 333}, Step{1, 2, 667}, Step{5, 3, 1000}, Step{-9, 0, 0}}) {
        bar->Update(step.delta);
        EXPECT_FLOAT_EQ(bar->CurrentValue(), step.value);
        EXPECT_EQ(Filled(bar), step.filled) << "after " << step.delta;
    }
    // SetTo takes the value itself, not a step: 2.5 of 3 is 833 thousandths.
    bar->SetTo(2.5f);
    EXPECT_EQ(Filled(bar), 833);
}

TEST_F(StatusBarTest, ShowsLabelAndTextLeftTrailingTextAndLabelRight)
{
    auto* window = new ControlsWindow();
    auto* bar = new BStatusBar(BRect(10, 10, 300, 40), "postep", "Faktura ", " faktur");
    window->AddChild(bar);
    bar->Update(0, "2", "z 5");
    EXPECT_EQ(Shown(bar), (std::vector<std::string>{"Faktura 2", "z 5 faktur"}));
    // A null text keeps the one shown before, so "2" stays while the trailing text changes.
    bar->Update(0, nullptr, "z 6");
    EXPECT_EQ(Shown(bar), (std::vector<std::string>{"Faktura 2", "z 6 faktur"}));
    // Reset replaces the label and drops both texts and the trailing label.
    bar->Reset("Gotowe");
    EXPECT_EQ(Shown(bar), (std::vector<std::string>{"Gotowe", ""}));
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 0);
}

} // namespace
