#pragma once
#include <functional>
#include <string>

#include "platform/app/SupportDefs.h"

enum file_panel_mode { B_SAVE_PANEL = 1 };

// A modal panel that asks where to save a file (the one mode the program uses). Like
// BAlert::Go it runs until the user answers and returns the answer. A name chosen that
// exists already is asked about before it is given back.
class BFilePanel {
public:
    explicit BFilePanel(file_panel_mode mode = B_SAVE_PANEL);
    ~BFilePanel();

    void SetTitle(const char* title) { fTitle = title ? title : ""; }
    // The folder it opens in (default: the user's documents folder, else home).
    void SetPanelDirectory(const char* folder) { fFolder = folder ? folder : ""; }
    // The name it proposes.
    void SetSaveText(const char* name) { fName = name ? name : ""; }
    // Which files it lists, as "CSV (*.csv)"; the extension is added to a name typed
    // without it.
    void SetFilter(const char* description, const char* extension);

    // B_OK with the chosen path, or B_CANCELED.
    status_t Go(std::string* path);

    // What a panel asks, for a test's answer.
    struct Request {
        std::string title, folder, name;
    };
    // Test seam: while set, every panel is answered by the responder instead of shown;
    // null restores the real panel. The shipped program never sets it.
    using Responder = std::function<status_t(const Request& request, std::string* path)>;
    static void SetResponder(Responder responder);

private:
    std::string fTitle, fFolder, fName, fFilter, fExtension;
};
