// The About window: placement, the OK button, what it draws, and a missing or
// damaged logo resource.
#include <gtest/gtest.h>

#include "app/AboutView.h"
#include "app/AboutWindow.h"
#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BButton.h"
#include "platform/storage/BResources.h"
#include "tests/app/ShellTest.h"
#include "tests/support/PaintCounter.h"

namespace {

class AboutWindowTest : public ShellTest {
protected:
    // Picks the windows by title, because the list of open windows also holds the main window. An
    // empty result means that none is open.
    std::vector<BWindow*> AboutWindows() const
    {
        std::vector<BWindow*> found;
        for (BWindow* w : kt::Windows())
            if (std::string(w->Title()) == "O programie")
                found.push_back(w);
        return found;
    }
};

// Both commands are posted before the loop runs. The test expects a window for each, with no reuse
// of the first and no offset for the second.
TEST_F(AboutWindowTest, TwoCommandsOpenTwoWindowsAtTheSamePlaceAndOkClosesOne)
{
    CMainWindow* main = OpenMainWindow();
    main->PostMessage(kMsgShowAbout);
    main->PostMessage(kMsgShowAbout);
    kt::RunUntilIdle();
    std::vector<BWindow*> about = AboutWindows();
    ASSERT_EQ(about.size(), 2u);
    // Main frame (10, 30)-(750, 580): (375 - 125, 290 - 100).
    for (BWindow* w : about) {
        // 375 and 290 are half of the main frame's right edge 750 and bottom edge 580, not its
        // midpoint (380, 305). Subtracting half of the 250 by 200 size gives the corner (250,
        // 190), and adding the full size gives (500, 390).
        EXPECT_EQ(w->Frame(), BRect(250, 190, 500, 390));
        EXPECT_EQ(w->Type(), B_FLOATING_WINDOW);
        // The mask leaves other flags out of the comparison, so a window may carry more of them.
        EXPECT_EQ(w->Flags() & (B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
                  uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE));
        EXPECT_FALSE(w->IsHidden());
    }

    auto* ok = kt::Find<BButton>(about[0], "pok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(kt::Text(ok), "OK");
    kt::Click(ok);
    kt::RunUntilIdle();
    // The pointer may refer to a deleted window by now, so it is only looked up, not dereferenced.
    // The second window must survive, which shows that OK closes its own window and not every one
    // with that title.
    EXPECT_FALSE(kt::IsLive(about[0]));
    EXPECT_TRUE(kt::IsLive(about[1]));
    EXPECT_TRUE(kt::IsLive(main));
}

TEST_F(AboutWindowTest, EnterOrEscapeClosesIt)
{
    CMainWindow* main = OpenMainWindow();
    for (kt::Key key : {kt::Key::Enter, kt::Key::Escape}) {
        main->PostMessage(kMsgShowAbout);
        kt::RunUntilIdle();
        // Exactly one window also proves that the previous key's window is gone.
        ASSERT_EQ(AboutWindows().size(), 1u);
        BWindow* about = AboutWindows()[0];
        // "OK" has the focus when the window opens.
        auto* ok = kt::Find<BButton>(about, "pok");
        ASSERT_EQ(about->CurrentFocus(), ok);
        kt::Press(ok, key);
        kt::RunUntilIdle();
        EXPECT_FALSE(kt::IsLive(about));
        EXPECT_TRUE(kt::IsLive(main));
    }
}

TEST_F(AboutWindowTest, DrawsNameVersionLogoAndCredits)
{
    // Built directly from a main window's frame, so no main window is needed here.
    auto* window = new AboutWindow(BRect(10, 30, 750, 580));
    window->Show();
    kt::RunUntilIdle();
    auto* view = dynamic_cast<AboutView*>(kt::FindView(window, "about_draw"));
    ASSERT_NE(view, nullptr);
    // Checked first because the bitmap expectations at the end depend on the logo having loaded.
    ASSERT_TRUE(view->HasLogo());
    EXPECT_EQ(view->ViewColor(), make_color(212, 212, 212));

    DrawRecorder recorder = kt::Record(view);
    const DrawCall* title = recorder.FindString("Kolvex - fakturowanie");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->a, BPoint(20, 30));
    EXPECT_TRUE(title->IsBold());
    EXPECT_EQ(title->size, 12);
    const DrawCall* version = recorder.FindString("wersja 0.5.1");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->a, BPoint(20, 43));
    EXPECT_EQ(version->size, 10);

    std::vector<DrawCall> strings = recorder.CallsOf(DrawCall::kDrawString);
    // The title and the version come first, followed by five more lines, so strings[2] to
    // strings[6] pair with baselines[0] to baselines[4]. Changing the drawing order breaks this
    // pairing even when the picture looks the same.
    ASSERT_EQ(strings.size(), 7u);
    const float baselines[] = {70, 82, 96, 122, 133};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(strings[i + 2].a, BPoint(20, baselines[i])) << strings[i + 2].text;
        EXPECT_EQ(strings[i + 2].size, 10);
        EXPECT_FALSE(strings[i + 2].text.empty());
    }
    // Index 4 is the third of the five lines, the one at baseline 96.
    EXPECT_EQ(strings[4].text, "Autor: Zespół Kolvex");

    std::vector<DrawCall> frames = recorder.CallsOf(DrawCall::kStrokeRect);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rect, BRect(5, 5, 245, 160));
    EXPECT_EQ(frames[0].high, make_color(0, 0, 0));
    std::vector<DrawCall> fills = recorder.CallsOf(DrawCall::kFillRect);
    ASSERT_EQ(fills.size(), 1u);
    // One pixel inside the frame on each side: 5 + 1 = 6, 245 - 1 = 244 and 160 - 1 = 159, so the
    // fill does not cover the black outline.
    EXPECT_EQ(fills[0].rect, BRect(6, 6, 244, 159));
    // The white comes from the low colour, so the high colour says nothing about this fill.
    EXPECT_TRUE(fills[0].fillWithLow);
    EXPECT_EQ(fills[0].low, make_color(255, 255, 255));
    std::vector<DrawCall> bitmaps = recorder.CallsOf(DrawCall::kDrawBitmap);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].a, BPoint(180, 20));
    // BRect edges are inclusive, so 0 to 47 and 0 to 45 mean 48 by 46 pixels. Drawn at (180, 20),
    // the logo ends at (227, 65), inside the white area.
    EXPECT_EQ(bitmaps[0].rect, BRect(0, 0, 47, 45));
}

TEST_F(AboutWindowTest, IdleWindowIsNotDrawnAgain)
{
    auto* window = new AboutWindow(BRect(10, 30, 750, 580));
    // Attached before Show() so that the first paint is counted.
    kt::PaintCounter paints(kt::FindView(window, "about_draw"));
    window->Show();
    kt::RunUntilIdle();
    EXPECT_GE(paints.Count(), 1) << "drawn when shown";
    // Its drawing changes the font twice; that must not ask for another paint.
    paints.Reset();
    kt::IdleFor(20);
    // Allows up to two stray paints; a view that keeps invalidating itself from its own drawing
    // would go past that.
    EXPECT_LE(paints.Count(), 2);
}

// The resource is a flattened message holding a bitmap archive, so it is unflattened first and
// instantiated second. The size must agree with the 48 by 46 area that the drawing test expects.
TEST(LogoResourceTest, IsA16BitBitmapOf48By46)
{
    size_t size = 0;
    const void* bytes = BApplication::AppResources()->LoadResource('BBMP', "logo", &size);
    ASSERT_NE(bytes, nullptr);
    BMessage archive;
    ASSERT_EQ(archive.Unflatten(static_cast<const char*>(bytes), ssize_t(size)), B_OK);
    std::unique_ptr<BBitmap> logo(BBitmap::Instantiate(&archive));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->InitCheck(), B_OK);
    EXPECT_EQ(logo->ColorSpace(), B_RGB16);
    EXPECT_EQ(logo->Width(), 48);
    EXPECT_EQ(logo->Height(), 46);
}

// Both icons share the name "window" and differ by type code. The side is added to the load
// failure to tell which of the two is missing.
TEST(LogoResourceTest, WindowIconsAre32And16Square)
{
    const std::pair<type_code, int32> icons[] = {{'ICON', 32}, {'MICN', 16}};
    for (const auto& [type, side] : icons) {
        size_t size = 0;
        const void* bytes = BApplication::AppResources()->LoadResource(type, "window", &size);
        ASSERT_NE(bytes, nullptr) << side;
        BMessage archive;
        ASSERT_EQ(archive.Unflatten(static_cast<const char*>(bytes), ssize_t(size)), B_OK);
        std::unique_ptr<BBitmap> icon(BBitmap::Instantiate(&archive));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->InitCheck(), B_OK);
        EXPECT_EQ(icon->ColorSpace(), B_RGBA32);
        EXPECT_EQ(icon->Width(), side);
        EXPECT_EQ(icon->Height(), side);
    }
}

// Puts other bytes under 'BBMP' "logo" for one test, then the real logo back.
class ReplacedLogo {
public:
    explicit ReplacedLogo(std::string bytes) : fBytes(std::move(bytes))
    {
        // The real logo must be fetched before the next line replaces it, or there would be
        // nothing to put back. fBytes is a member so that the substitute bytes last as long as the
        // replacement.
        fOriginal = BApplication::AppResources()->LoadResource('BBMP', "logo", &fOriginalSize);
        BResources::AddCompiledResource('BBMP', "logo", fBytes.data(), fBytes.size());
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests find the real logo.
    ~ReplacedLogo()
    {
        BResources::AddCompiledResource('BBMP', "logo", fOriginal, fOriginalSize);
    }

private:
    std::string fBytes;
    const void* fOriginal = nullptr;
    size_t fOriginalSize = 0;
};

std::string ArchiveOf(const BMessage& message) { return message.Flatten(); }

// Each case gets one step further through loading: the first two fail at unflattening, the third
// at creating a bitmap and the last at the bitmap's own check. In all of them the window must open
// and draw its text without a logo.
TEST(LogoResourceTest, DamagedLogoIsReportedAndTheWindowStillOpens)
{
    // A well-formed message that names a class other than a bitmap, so unflattening succeeds and
    // instantiation fails.
    BMessage notABitmap('xxxx');
    notABitmap.AddString("class", "BView");
    BMessage badBits;
    BBitmap(BRect(0, 0, 47, 45), B_RGB16).Archive(&badBits);
    // Keeps the rest of the archive intact and swaps the pixels for 3 bytes, where 48 by 46 pixels
    // of 2 bytes each need at least 4416.
    badBits.RemoveName("bits");
    badBits.AddData("bits", B_RAW_TYPE, "abc", 3);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"garbage", "not a message", "error unflatting message\n"},
        {"empty", "", "error unflatting message\n"},
        {"no bitmap", ArchiveOf(notABitmap), "error creating bitmap from archive\n"},
        {"bad bits", ArchiveOf(badBits), "error in fLogo->InitCheck()\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must precede the window, which loads the logo while being constructed. It is undone at
        // the end of each pass, so the next case again saves the real logo.
        ReplacedLogo replaced(c.bytes);
        testing::internal::CaptureStderr();
        auto* window = new AboutWindow(BRect(10, 30, 750, 580));
        // Ends the capture started just before the constructor. The comparison is exact, so any
        // further output to stderr during construction fails the case too.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        window->Show();
        kt::RunUntilIdle();
        auto* view = dynamic_cast<AboutView*>(kt::FindView(window, "about_draw"));
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->HasLogo());
        DrawRecorder recorder = kt::Record(view);
        EXPECT_TRUE(recorder.CallsOf(DrawCall::kDrawBitmap).empty());
        EXPECT_NE(recorder.FindString("Kolvex - fakturowanie"), nullptr);
        // Leaves no window behind for the next case.
        kt::CloseAllWindows();
    }
}

} // namespace
