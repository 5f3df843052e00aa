// The main window's menu opens each settings window once, placed on the main frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DataSandbox.h"
#include "app/CMainWindow.h"
#include "platform/interface/BTextControl.h"
#include "tests/support/TestSupport.h"

namespace {

// The view name is how a test recognises the window; width and height are its expected size,
// needed to work out where it should open.
struct MenuCase {
    const char* test;
    const char* label;
    uint32 code;
    const char* viewName;
    const char* field; // a text field the user can type into
    float width, height;
};

class MainWindowSettingsTest : public kt::GuiTest, public ::testing::WithParamInterface<MenuCase> {
protected:
    DataSandbox fData;
    kt::AlertResponder fAlerts;
};

INSTANTIATE_TEST_SUITE_P(Menu, MainWindowSettingsTest,
                         ::testing::Values(MenuCase{"CompanyData", "Dane firmy...", 'msef',
                                                    "preffirmadraw", "nazwa", 500, 380},
                                           MenuCase{"VatRates", "Stawki VAT", 'msev',
                                                    "stawkivatdraw", "nazwa", 280, 280},
                                           MenuCase{"Units", "Jednostki miary", 'msmi',
                                                    "jednostkidraw", "nazwa", 280, 280}),
                         [](const auto& test) { return std::string(test.param.test); });

TEST_P(MainWindowSettingsTest, ASecondCommandLeavesTheOpenWindowAsItIs)
{
    const MenuCase& c = GetParam();
    auto* main = new CMainWindow();
    main->Show();
    kt::RunUntilIdle();

    ASSERT_TRUE(kt::ChooseMenuItem(main, c.label));
    kt::RunUntilIdle();
    BWindow* first = kt::WindowWithView(c.viewName);
    ASSERT_NE(first, nullptr);
    const BRect mainFrame = main->Frame();
    // The position comes from the main window's right and bottom edges, not its width and height,
    // and each half is cut to a whole number. A right edge of 750 and a width of 280 give 375 -
    // 140 = 235.
    EXPECT_EQ(first->Frame().LeftTop(),
              BPoint(float(int32(mainFrame.right / 2) - int32(c.width) / 2),
                     float(int32(mainFrame.bottom / 2) - int32(c.height) / 2)));
    auto* field = kt::Find<BTextControl>(first, c.field);
    ASSERT_NE(field, nullptr);
    // The typed text serves as a mark: a window built again or filled again would have lost it.
    kt::Type(field, "wpisane");

    main->PostMessage(c.code);
    kt::RunUntilIdle();
    // The main window and one settings window.
    EXPECT_EQ(kt::Windows().size(), 2u);
    EXPECT_EQ(kt::WindowWithView(c.viewName), first);
    EXPECT_EQ(kt::Text(field), "wpisane") << "the open window keeps what was typed";

    // Once this window is closed, first must not be used any more. The window opened next is
    // looked up by its view and not compared with the old pointer.
    kt::CloseWindow(first);
    kt::RunUntilIdle();
    main->PostMessage(c.code);
    kt::RunUntilIdle();
    BWindow* second = kt::WindowWithView(c.viewName);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(kt::Windows().size(), 2u);
    EXPECT_FALSE(second->IsHidden());
}

} // namespace
