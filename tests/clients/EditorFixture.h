#pragma once
#include "tests/support/DataSandbox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BWindow.h"
#include "tests/support/TestSupport.h"

// A list tab (TView) in a host window the size of the main window, on a fresh data file,
// and its editor (TEditor) opened over it as the tab opens it. Alerts are recorded, not
// shown. The client and the product editor tests share it.
template <typename TView, typename TEditor>
class EditorFixture : public kt::GuiTest {
protected:
    static inline const BRect kMainFrame = BRect(10, 30, 750, 580);

    void SetUp() override
    {
        fHost = new BWindow(kMainFrame, "host", B_TITLED_WINDOW, 0);
        fView = new TView(fHost->Bounds());
        fHost->AddChild(fView);
        fHost->Show();
        kt::RunUntilIdle();
    }

    // Closes every window and builds the host again, so its list reads the table anew.
    void Restart()
    {
        kt::CloseAllWindows();
        SetUp();
    }

    // The editor of row `id` (nullptr: a new row), shown and settled.
    TEditor* Open(const char* id = nullptr)
    {
        auto* editor = new TEditor(kMainFrame, fView, id);
        editor->Show();
        kt::RunUntilIdle();
        return editor;
    }

    static void Press(TEditor* editor, const char* button)
    {
        kt::Click(kt::Find<BButton>(editor, button));
        kt::RunUntilIdle();
    }

    DataSandbox fData;
    kt::AlertResponder fAlerts;
    BWindow* fHost = nullptr;
    TView* fView = nullptr;
};
