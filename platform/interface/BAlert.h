#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"

enum alert_type : uint32 {
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT,
};

// A modal message box. Go() shows it, waits for a button and returns its index
// (0 = first), then destroys the alert.
class BAlert {
public:
    BAlert(const char* title, const char* text, const char* button0,
           const char* button1 = nullptr, const char* button2 = nullptr,
           uint32 widthStyle = 0, alert_type type = B_INFO_ALERT);
    ~BAlert();

    int32 Go();

    const char* Title() const { return fTitle.c_str(); }
    const char* Text() const { return fText.c_str(); }

    // Test seam: while a responder is installed, Go() shows nothing and returns
    // what the responder answers. Null removes it. The shipped program sets none.
    struct Shown {
        std::string title, text;
        std::vector<std::string> buttons;
        alert_type type;
    };
    using Responder = std::function<int32(const Shown&)>;
    static void SetResponder(Responder responder);

private:
    std::string fTitle, fText;
    std::vector<std::string> fButtons;
    alert_type fType;
};
