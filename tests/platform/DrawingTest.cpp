// Drawing through the painter context (pixels) and the recorder (calls).
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/interface/BBitmap.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BView.h"
#include "platform/interface/DrawRecorder.h"
#include "tests/support/TestSupport.h"

namespace {

// Draws a few shapes in known places.
class ShapesView : public BView {
public:
    ShapesView() : BView(BRect(0, 0, 29, 19), "shapes", B_FOLLOW_NONE, B_WILL_DRAW)
    {
        SetViewColor(255, 255, 255);
    }
    void Draw(BRect) override
    {
        SetHighColor(0, 0, 0);
        StrokeRect(BRect(2, 2, 10, 8));
        SetHighColor(255, 0, 0);
        FillRect(BRect(12, 2, 15, 5));
        SetHighColor(0, 0, 255);
        StrokeLine(BPoint(2, 15), BPoint(20, 15));
        SetLowColor(0, 255, 0);
        FillRectLow(BRect(25, 10, 25, 10));
    }
};

QImage Render(BView* view)
{
    QWidget* peer = kt::PeerOf(view);
    QImage image(peer->size(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    peer->render(&image);
    return image;
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffff; }

TEST(PainterContextTest, InclusiveRectanglesCoverTheirLastPixel)
{
    ShapesView view;
    QImage image = Render(&view);
    ASSERT_EQ(image.size(), QSize(30, 20));
    // The outline runs from 2 to 10 inclusive, the inside stays the view colour.
    for (int x = 2; x <= 10; x++) {
        EXPECT_EQ(At(image, x, 2), 0x000000u) << x;
        EXPECT_EQ(At(image, x, 8), 0x000000u) << x;
    }
    EXPECT_EQ(At(image, 11, 2), 0xffffffu);
    EXPECT_EQ(At(image, 2, 9), 0xffffffu);
    EXPECT_EQ(At(image, 6, 5), 0xffffffu);
    // The fill covers 12..15 x 2..5 and nothing beyond.
    EXPECT_EQ(At(image, 12, 2), 0xff0000u);
    EXPECT_EQ(At(image, 15, 5), 0xff0000u);
    EXPECT_EQ(At(image, 16, 5), 0xffffffu);
    EXPECT_EQ(At(image, 15, 6), 0xffffffu);
    // A line includes both end points.
    EXPECT_EQ(At(image, 2, 15), 0x0000ffu);
    EXPECT_EQ(At(image, 20, 15), 0x0000ffu);
    EXPECT_EQ(At(image, 21, 15), 0xffffffu);
    EXPECT_EQ(At(image, 25, 10), 0x00ff00u);
}

} // namespace
