#pragma once
#include <functional>
#include <string>

// The panel that asks where to save a file: a modal dialog opened in a folder with a name
// proposed, which returns once the user chose (or cancelled). The user is asked before a
// file that exists is replaced.
class BFilePanel {
public:
    // title: the dialog's title; folder: where it opens (empty: the user's documents folder,
    // made when missing); name: the file name proposed; filter: "XML (*.xml)". The path
    // chosen, or empty when the user cancelled.
    static std::string SaveFile(const char* title, const std::string& folder, const std::string& name,
                                const char* filter);

    // Test seam, as BAlert's: while a responder is installed, SaveFile shows nothing and
    // returns what the responder answers. Null removes it. The shipped program sets none.
    struct Shown {
        std::string title, folder, name;
    };
    using Responder = std::function<std::string(const Shown&)>;
    static void SetResponder(Responder responder);
};
