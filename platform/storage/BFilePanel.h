#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/app/BMessenger.h"

class BMessage;

// The panels that ask for a file.
//
// Saving: SaveFile, a modal dialog opened in a folder with a name proposed, which returns
// once the user chose (or cancelled). The user is asked before a file that exists is
// replaced.
//
// Opening: an instance for choosing one existing file. Show() puts it up and returns at
// once; when the user picks a file, a copy of the panel's message goes to its target with
// the file's path added as the string "path". Cancelling sends nothing. The panel may be
// shown again; destroying it takes a panel still up down.
class BFilePanel {
public:
    // title: the dialog's title; folder: where it opens (empty: the user's documents folder,
    // made when missing); name: the file name proposed; filter: "XML (*.xml)". The path
    // chosen, or empty when the user cancelled.
    static std::string SaveFile(const char* title, const std::string& folder, const std::string& name,
                                const char* filter);

    // An open panel: title heads it; filter limits what it lists ("Certyfikaty (*.crt
    // *.cer *.pem *.der)"; empty: every file). Takes message.
    BFilePanel(BMessenger target, BMessage* message, const char* title, const char* filter = "");
    ~BFilePanel();
    BFilePanel(const BFilePanel&) = delete;
    BFilePanel& operator=(const BFilePanel&) = delete;

    void Show();

    // Test seam, as BAlert's: while a responder is installed, no panel is shown; SaveFile
    // returns what the responder answers, Show() answers with it (empty: cancelled). Null
    // removes it. The shipped program sets none.
    struct Shown {
        std::string title, folder, name;
        std::string filter;
        bool save = true; // false: an open panel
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
