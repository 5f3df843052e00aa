// Compiled-in resources and bitmaps archived in messages.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BView.h"
#include "platform/storage/BResources.h"
#include "tests/support/TestSupport.h"

namespace {

// Compares compiled-in resources with the file they came from, then takes bitmaps through size
// arithmetic, archiving, damaged archives and painting. Logo supplies the patterned bitmap for the
// archive tests, while the drawing test sets its own pixels and reads them back from a rendered
// BitmapView. be_app must exist before the folder test runs, since these are plain TESTs that
// create no application. ReadFile returns an empty string when the file cannot be opened, so its
// caller has to check for that.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ResourcesTest, CompiledResourceHoldsTheFileBytes)
{
    std::string expected = ReadFile(KOLVEX_SOURCE_DIR "/tests/platform/data/resource-sample.bin");
    ASSERT_FALSE(expected.empty());
    size_t size = 0;
    const void* data = BApplication::AppResources()->LoadResource('TEST', "sample", &size);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(std::memcmp(data, expected.data(), size), 0);

    EXPECT_TRUE(BApplication::AppResources()->HasResource('TEST', "empty"));
    BApplication::AppResources()->LoadResource('TEST', "empty", &size);
    EXPECT_EQ(size, 0u);

    // A nonzero start value proves that the failed lookup itself writes 0, so a caller who ignores
    // the null pointer still sees no bytes.
    size = 99;
    EXPECT_EQ(BApplication::AppResources()->LoadResource('TEST', "missing", &size), nullptr);
    EXPECT_EQ(size, 0u);
    // The name exists under 'TEST', so this null shows that the type code is part of the key.
    EXPECT_EQ(BApplication::AppResources()->LoadResource('BBMP', "sample", &size), nullptr);
}

TEST(ResourcesTest, ExecutableFolderHoldsTheTestBinary)
{
    std::string folder = be_app->ExecutableFolder();
    EXPECT_EQ(folder, std::string(KOLVEX_BINARY_DIR));
}

// A 48 x 46 16-bit bitmap with a recognisable pattern.
BBitmap Logo()
{
    // BRect edges are inclusive: 0 to 47 is 48 columns, and at 2 bytes a pixel a row takes 96
    // bytes; 46 rows make 4416.
    BBitmap bitmap(BRect(0, 0, 47, 45), B_RGB16);
    auto* bits = static_cast<uint8*>(bitmap.Bits());
    // The cast keeps the low 8 bits, so byte 37 holds 259 - 256 = 3. As 7 is odd, the pattern
    // repeats after 256 bytes, not after a 96-byte row, and neighbouring rows differ.
    for (int32 i = 0; i < bitmap.BitsLength(); i++)
        bits[i] = uint8(i * 7);
    return bitmap;
}

TEST(BitmapTest, GeometryOfTheColourSpaces)
{
    BBitmap rgb16(BRect(0, 0, 46, 45), B_RGB16);
    EXPECT_EQ(rgb16.InitCheck(), B_OK);
    EXPECT_EQ(rgb16.BytesPerRow(), 96) << "47 pixels of 2 bytes, padded to 4";
    EXPECT_EQ(rgb16.BitsLength(), 96 * 46);
    BBitmap rgb32(BRect(0, 0, 9, 1), B_RGB32);
    EXPECT_EQ(rgb32.BytesPerRow(), 40);
    EXPECT_EQ(rgb32.BitsLength(), 80);
    EXPECT_EQ(BBitmap(BRect(0, 0, 9, 1), B_NO_COLOR_SPACE).InitCheck(), B_BAD_VALUE);
    // With inclusive edges, right = left - 1 means zero columns, which counts as a bad value
    // rather than an empty bitmap.
    EXPECT_EQ(BBitmap(BRect(0, 0, -1, 5), B_RGB32).InitCheck(), B_BAD_VALUE);
}

TEST(BitmapTest, ArchiveSurvivesFlattening)
{
    BBitmap logo = Logo();
    BMessage archive;
    ASSERT_EQ(logo.Archive(&archive), B_OK);
    BMessage copy;
    ASSERT_EQ(copy.Unflatten(archive.Flatten()), B_OK);

    // The caller owns what Instantiate returns, hence the unique_ptr.
    std::unique_ptr<BBitmap> back(BBitmap::Instantiate(&copy));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->InitCheck(), B_OK);
    EXPECT_EQ(back->Bounds(), BRect(0, 0, 47, 45));
    EXPECT_EQ(back->ColorSpace(), B_RGB16);
    // Lengths must match before the memcmp below, which would otherwise read past the shorter
    // buffer.
    ASSERT_EQ(back->BitsLength(), logo.BitsLength());
    EXPECT_EQ(std::memcmp(back->Bits(), logo.Bits(), size_t(logo.BitsLength())), 0);
}

TEST(BitmapTest, DamagedArchivesFailInitCheck)
{
    BMessage good;
    Logo().Archive(&good);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)(BMessage*);
    };
    const Case cases[] = {
        {"bits too short",
         [](BMessage* m) {
             m->RemoveName("bits");
             m->AddData("bits", B_RAW_TYPE, "abc", 3);
         }},
        {"no bits", [](BMessage* m) { m->RemoveName("bits"); }},
        {"no bounds", [](BMessage* m) { m->RemoveName("bounds"); }},
        {"unknown colour space", [](BMessage* m) { m->ReplaceInt32("colorspace", 77); }},
        {"bounds inverted",
         [](BMessage* m) {
             m->RemoveName("bounds");
             m->AddRect("bounds", BRect(0, 0, -5, 45));
         }},
        {"bounds enormous",
         [](BMessage* m) {
             m->RemoveName("bounds");
             // At 2 bytes a pixel a row would need about 2e9 bytes and the whole bitmap about
             // 2e18, far beyond an int32 length.
             m->AddRect("bounds", BRect(0, 0, 1e9f, 1e9f));
         }},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps one kind of damage from leaking into the next.
        BMessage archive(good);
        c.damage(&archive);
        BBitmap bitmap(&archive);
        EXPECT_NE(bitmap.InitCheck(), B_OK) << c.what;
        // A length of 0 means that a loop over the bits of a failed bitmap does nothing.
        EXPECT_EQ(bitmap.BitsLength(), 0) << c.what;
    }
    BMessage notABitmap;
    notABitmap.AddString("class", "BView");
    EXPECT_EQ(BBitmap::Instantiate(&notABitmap), nullptr);
    EXPECT_EQ(BBitmap::Instantiate(nullptr), nullptr);
}

// Shows a 2 x 1 bitmap of pure colours at (3, 4).
class BitmapView : public BView {
public:
    // The view borrows the bitmap, which must outlive it.
    BitmapView(const BBitmap* bitmap)
        : BView(BRect(0, 0, 9, 9), "bitmap", B_FOLLOW_NONE, B_WILL_DRAW), fBitmap(bitmap)
    {
    }
    void Draw(BRect) override { DrawBitmap(fBitmap, BPoint(3, 4)); }

private:
    const BBitmap* fBitmap;
};

TEST(BitmapTest, DrawBitmapPaintsThePixels)
{
    BBitmap rgb16(BRect(0, 0, 1, 0), B_RGB16);
    auto* p16 = static_cast<uint16*>(rgb16.Bits());
    p16[0] = 0xf800; // red
    p16[1] = 0x07e0; // green
    BBitmap rgb32(BRect(0, 0, 1, 0), B_RGB32);
    auto* p32 = static_cast<uint8*>(rgb32.Bits());
    // Bytes lie in memory as blue, green, red and a fourth byte, so {0, 0, 255, 255} is red.
    const uint8 bgra[] = {255, 0, 0, 255, 0, 0, 255, 255}; // blue, red
    std::memcpy(p32, bgra, sizeof bgra);

    struct Case {
        const BBitmap* bitmap;
        QRgb first, second;
    };
    for (const Case& c : {Case{&rgb16, 0xff0000, 0x00ff00}, Case{&rgb32, 0x0000ff, 0xff0000}}) {
        BitmapView view(c.bitmap);
        view.SetViewColor(255, 255, 255);
        QImage image(10, 10, QImage::Format_RGB32);
        view.Peer()->render(&image);
        // The mask drops the top byte, which Format_RGB32 fills with 0xff, leaving 0xRRGGBB to
        // compare.
        EXPECT_EQ(image.pixel(3, 4) & 0xffffff, c.first);
        EXPECT_EQ(image.pixel(4, 4) & 0xffffff, c.second);
        // The pixels to the right and below keep the view colour, so the 2 x 1 bitmap was not
        // stretched.
        EXPECT_EQ(image.pixel(5, 4) & 0xffffff, 0xffffffu);
        EXPECT_EQ(image.pixel(3, 5) & 0xffffff, 0xffffffu);
    }
}

} // namespace
