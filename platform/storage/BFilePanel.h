#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/app/BMessenger.h"

class BMessage;

// A panel for choosing one file to open. Show() puts it up and returns at once; when
// the user picks a file, a copy of the panel's message goes to its target with the
// file's path added as the string "path". Cancelling sends nothing. The panel may be
// shown again; destroying it takes a panel still up down.
class BFilePanel {
public:
    // title heads the panel; filter limits what it lists ("Certyfikaty (*.crt *.cer
    // *.pem *.der)"; empty: every file). Takes message.
    BFilePanel(BMessenger target, BMessage* message, const char* title, const char* filter = "");
    ~BFilePanel();
    BFilePanel(const BFilePanel&) = delete;
    BFilePanel& operator=(const BFilePanel&) = delete;

    void Show();

    // Test seam: while a responder is installed, Show() puts nothing up and answers
    // with the responder's path (empty: cancelled). Null removes it.
    struct Shown {
        std::string title, filter;
    };
    using Responder = std::function<std::string(const Shown&)>;
    static void SetResponder(Responder responder);

private:
    void Chosen(const std::string& path) const;

    struct Dialog;
    BMessenger fTarget;
    std::unique_ptr<BMessage> fMessage;
    std::string fTitle, fFilter;
    std::unique_ptr<Dialog> fDialog;
};
