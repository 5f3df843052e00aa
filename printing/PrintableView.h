#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/BView.h"

class BMessage;

// A view whose drawing is a document of pages, shown on screen one under another and
// printed one page of paper each. It keeps the page set-up settings (in memory only,
// for its lifetime), prints its pages once for each mark asked (original, copy) in one
// job, says where the print went, and grows to its drawing so the preview scrolls to the
// end. What the pages are is the derived view's.
class PrintableView : public BView {
public:
    ~PrintableView() override;

    void MessageReceived(BMessage* message) override;

    // Runs the page set-up ("Faktura setting..."), starting from the held settings;
    // B_OK when confirmed, which replaces them. Otherwise they stay.
    status_t PageSetup();
    // Prints the pages once ("Drukujemy"), asking for the page set-up first when the
    // view holds no settings; a cancelled set-up prints nothing. With several marks
    // (original, then copy) each one's pages follow in the same job, one file. Says
    // nothing itself; Printed() tells where it went.
    void Print(const std::vector<bool>& marks);
    // After Print: "Zapisano ... w pliku ..." or "Wysłano ... do drukarki ..."; empty
    // when nothing was printed.
    const std::string& Printed() const { return fPrinted; }
    // The held settings, or null.
    const BMessage* Settings() const { return fSettings.get(); }

    // The pages: how many, and each (from 0) as an area of the drawing.
    virtual int32 CountPages() const = 0;
    virtual BRect PageArea(int32 page) const = 0;

    // Asks the view to grow to the height its drawing needs (posted by FitDrawing).
    static constexpr uint32 kMsgFitDrawing = 'pvfd';

protected:
    PrintableView(BRect frame, const char* name, bool original);

    // The mark the pages carry now: original (true) or copy.
    bool Original() const { return fOriginal; }
    void SetOriginal(bool original) { fOriginal = original; }

    // Once the job began: lays the pages out again for pages `height` units tall (the
    // paper and margins chosen). Nothing by default.
    virtual void FitPages(float height);
    // What the job's output is called ("Faktura 0001-2027"), and the status line's word
    // for what went ("Fakturę", "Kopię faktury", ...).
    virtual std::string DocumentName(const std::vector<bool>& marks) = 0;
    virtual std::string WhatPrinted(const std::vector<bool>& marks) const = 0;

    // A drawing whose lowest point is below the view lets the preview scroll down to it.
    // Growing waits for the window's loop, never inside the drawing.
    void FitDrawing(float bottom);

private:
    bool fOriginal;
    std::unique_ptr<BMessage> fSettings;
    std::string fPrinted;
};
