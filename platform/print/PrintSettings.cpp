/*
 * Converts the page set-up between a PrintSettings and the named fields of a BMessage. Reading
 * starts from the struct's defaults and takes over a paper, orientation, scale or margin only if
 * it passes its check, so a damaged message still gives usable values for these. Writing replaces
 * each field, and both directions share the key constants below.
 */
#include "platform/print/PrintSettings.h"


#include "platform/app/BMessage.h"

namespace {

// The null entry ends the loops here and in the dialog, so it must stay last. "A4" comes first to
// match the default in the struct.
const char* const kPapers[] = {"A4", "A5", "A3", "B5", "Letter", "Legal", nullptr};

// Both directions use these keys; after a change to one, messages filled earlier no longer supply
// that field.
const char kPdf[] = "pdf";
const char kPrinter[] = "printer";
const char kFile[] = "file";
const char kPaper[] = "paper";
const char kOrientation[] = "orientation";
const char kScale[] = "scale";
const char kMargin[] = "margin";
const char kFirstPage[] = "first_page";
const char kLastPage[] = "last_page";

void PutString(BMessage* message, const char* name, const std::string& value)
{
    // Removing first leaves a single value under the name, whatever the message held before.
    message->RemoveName(name);
    message->AddString(name, value);
}

void PutInt32(BMessage* message, const char* name, int32 value)
{
    message->RemoveName(name);
    message->AddInt32(name, value);
}

} // namespace

const char* const* PrintSettings::PaperNames() { return kPapers; }

bool PrintSettings::IsKnownPaper(const std::string& name)
{
    for (const char* const* paper = kPapers; *paper != nullptr; paper++) {
        if (name == *paper)
            return true;
    }
    return false;
}

PrintSettings PrintSettings::FromMessage(const BMessage& message)
{
    PrintSettings settings;
    bool pdf;
    if (message.FindBool(kPdf, &pdf) == B_OK)
        settings.pdf = pdf;
    // The printer and file are taken unchecked here; a bad one shows up when the job is started.
    message.FindString(kPrinter, &settings.printer);
    message.FindString(kFile, &settings.file);
    std::string paper;
    if (message.FindString(kPaper, &paper) == B_OK && IsKnownPaper(paper))
        settings.paper = paper;
    int32 value;
    if (message.FindInt32(kOrientation, &value) == B_OK &&
        (value == kPortrait || value == kLandscape))
        settings.orientation = value;
    // kScaleFitWidth is 0 and so fails this range test, yet the result is right because 0 is also
    // the default already in place. A value of 500 is dropped the same way and ends as fit to
    // width, not as 400.
    if (message.FindInt32(kScale, &value) == B_OK && value >= kMinScale && value <= kMaxScale)
        settings.scale = value;
    // Out of range means the default, not the nearest limit: 60 gives 10, not 50.
    if (message.FindInt32(kMargin, &value) == B_OK && value >= 0 && value <= kMaxMargin)
        settings.margin = value;
    message.FindInt32(kFirstPage, &settings.firstPage);
    message.FindInt32(kLastPage, &settings.lastPage);
    return settings;
}

void PrintSettings::ToMessage(BMessage* message) const
{
    message->RemoveName(kPdf);
    message->AddBool(kPdf, pdf);
    PutString(message, kPrinter, printer);
    PutString(message, kFile, file);
    PutString(message, kPaper, paper);
    PutInt32(message, kOrientation, orientation);
    PutInt32(message, kScale, scale);
    PutInt32(message, kMargin, margin);
    PutInt32(message, kFirstPage, firstPage);
    PutInt32(message, kLastPage, lastPage);
}
