#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class BMessage;

// The page set-up choices as they travel in a settings BMessage (the caller keeps
// the message; the print service reads and writes these fields):
//   "pdf"         bool    true: write a PDF file; false: send to `printer`
//   "printer"     string  CUPS printer name
//   "file"        string  PDF file; empty: the documents folder, named after the job
//   "paper"       string  paper name from PaperNames() ("A4", ...)
//   "orientation" int32   kPortrait or kLandscape
//   "scale"       int32   kScaleFitWidth, or a percentage (100 = one unit is one point)
//   "margin"      int32   margin on every side, in millimetres
//   "first_page", "last_page" int32
struct PrintSettings {
    enum : int32 { kPortrait = 0, kLandscape = 1 };
    enum : int32 { kScaleFitWidth = 0 };

    bool pdf = true;
    std::string printer;
    std::string file;
    std::string paper = "A4";
    int32 orientation = kPortrait;
    int32 scale = kScaleFitWidth;
    int32 margin = 10;
    int32 firstPage = 1;
    int32 lastPage = 1;

    // Fields missing from the message keep the defaults above; a paper, orientation
    // or scale the service does not know falls back to its default as well.
    static PrintSettings FromMessage(const BMessage& message);
    // Replaces the fields of message by these settings (other fields stay).
    void ToMessage(BMessage* message) const;

    static constexpr int32 kMinScale = 10, kMaxScale = 400;
    static constexpr int32 kMaxMargin = 50;

    // The paper names the dialog offers, null-terminated; the first is the default.
    static const char* const* PaperNames();
    static bool IsKnownPaper(const std::string& name);
};
