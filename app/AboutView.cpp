/*
 * Paints the About window's panel by hand, with each text placed at fixed coordinates. The logo is
 * unpacked once, from the constructor, and later Draw calls use that bitmap or leave its place
 * blank.
 */
#include "app/AboutView.h"

#include <cstdio>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BBitmap.h"
#include "platform/storage/BResources.h"

namespace {

const char* const kCredits[] = {
    "Wystawianie faktur VAT",
    "dla małych firm.",
    "Autor: Zespół Kolvex",
    "Kontakt: kontakt@kolvex.pl",
    "Na licencji MIT.",
};
// One baseline for each line of kCredits, matched by index. Draw takes its count from kCredits
// alone, so a line added there needs a baseline here too. The steps of 12, 14, 26 and 11 set the
// lines apart in groups.
const float kCreditBaselines[] = {70, 82, 96, 122, 133};

} // namespace

AboutView::AboutView(BRect frame) : BView(frame, "about_draw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
    LoadLogo();
}

AboutView::~AboutView() = default;

void AboutView::LoadLogo()
{
    size_t size = 0;
    const void* bytes = BApplication::AppResources()->LoadResource('BBMP', "logo", &size);
    BMessage archive;
    if (archive.Unflatten(static_cast<const char*>(bytes), ssize_t(size)) != B_OK) {
        std::fprintf(stderr, "error unflatting message\n");
        return;
    }
    fLogo.reset(BBitmap::Instantiate(&archive));
    if (!fLogo) {
        std::fprintf(stderr, "error creating bitmap from archive\n");
    } else if (fLogo->InitCheck() != B_OK) {
        std::fprintf(stderr, "error in fLogo->InitCheck()\n");
        fLogo.reset();
    }
}

void AboutView::Draw(BRect /*updateRect*/)
{
    BFont font(be_bold_font);
    font.SetSize(12);
    SetFont(&font);
    SetHighColor(0, 0, 0);
    SetLowColor(255, 255, 255);
    StrokeRect(BRect(5, 5, 245, 160));
    // The fill starts one pixel inside the outline, so the black frame stays visible. It has to
    // come before the logo and the texts, which it would otherwise cover.
    FillRectLow(BRect(6, 6, 244, 159));
    if (fLogo)
        DrawBitmap(fLogo.get(), BPoint(180, 20));
    DrawString("Kolvex - fakturowanie", BPoint(20, 30));

    SetFontSize(10);
    DrawString("wersja 0.5.1", BPoint(20, 43));
    for (size_t i = 0; i < sizeof(kCredits) / sizeof(kCredits[0]); ++i)
        DrawString(kCredits[i], BPoint(20, kCreditBaselines[i]));
}
