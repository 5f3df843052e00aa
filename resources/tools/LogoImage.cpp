/*
 * Paints the logo pixel by pixel from geometric tests. PaintLogo maps sample points of each pixel
 * back into the design box and asks which shapes contain them; the counts become coverages with
 * which Mix lays the tile, the white letter and the orange parts over the background in turn.
 * Shape coordinates are in design units with y growing downwards, so a change to one shows at
 * every output size.
 */
#include "resources/tools/LogoImage.h"

#include <algorithm>
#include <cmath>

namespace {

// The design lives in a 48 x 46 box.
constexpr double kDesignW = 48.0;
constexpr double kDesignH = 46.0;

struct Colour {
    double r, g, b, a;
};

Colour Mix(const Colour& under, const Colour& over, double coverage)
{
    // Coverage 0 leaves under as it is; an opaque over at coverage 1 replaces it. Half coverage on
    // a fully transparent ground gives alpha 0.5.
    double a = over.a * coverage;
    return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a,
            under.b + (over.b - under.b) * a, under.a + (1.0 - under.a) * a};
}

bool InRoundRect(double x, double y, double l, double t, double r, double b, double radius)
{
    if (x < l || x > r || y < t || y > b)
        return false;
    // Clamping finds the nearest point of an inner rectangle set in by the radius, so only points
    // near a corner can fail the distance test. In the tile, (1, 1) clamps to (8.5, 8.5), about
    // 10.6 away and beyond the radius of 8. Each side must be at least twice the radius, or the
    // clamp limits cross; the bar, 3 high with radius 1.5, just meets that.
    double cx = std::clamp(x, l + radius, r - radius);
    double cy = std::clamp(y, t + radius, b - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Inside the stroke of half-width w along the segment (x0,y0)-(x1,y1), square ends.
bool InStroke(double x, double y, double x0, double y0, double x1, double y1, double w)
{
    double dx = x1 - x0, dy = y1 - y0;
    double len = std::sqrt(dx * dx + dy * dy);
    // Projects the point on the segment's direction and on its normal, both in design units. The
    // ends must differ, since len is a divisor.
    double along = ((x - x0) * dx + (y - y0) * dy) / len;
    double across = ((x - x0) * -dy + (y - y0) * dx) / len;
    return along >= 0 && along <= len && std::fabs(across) <= w;
}

bool InTile(double x, double y) { return InRoundRect(x, y, 0.5, 0.5, 47.5, 45.5, 8.0); }

bool InLetter(double x, double y)
{
    if (x >= 11.0 && x <= 18.5 && y >= 7.0 && y <= 35.0)
        return true; // the stem
    if (InStroke(x, y, 16.0, 24.5, 33.5, 7.0, 3.9) && y >= 7.0)
        return true; // upper arm, cut flat at the top line
    // The lower arm, cut flat at the foot of the stem.
    return InStroke(x, y, 20.0, 19.5, 35.5, 35.0, 4.1) && y <= 35.0;
}

bool InBar(double x, double y) { return InRoundRect(x, y, 11.0, 38.0, 35.5, 41.0, 1.5); }

// A small tick on the tile's right: the "paid" mark, orange.
bool InTick(double x, double y)
{
    return InStroke(x, y, 36.5, 13.5, 39.0, 16.5, 1.1) ||
           InStroke(x, y, 38.6, 16.5, 42.5, 9.5, 1.1);
}

Colour TileColour(double y)
{
    // The clamp gives rows above or below the design box the end colours.
    double t = std::clamp(y / kDesignH, 0.0, 1.0);
    Colour top{0.16, 0.46, 0.72, 1.0};
    Colour bottom{0.07, 0.27, 0.50, 1.0};
    return {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
            top.b + (bottom.b - top.b) * t, 1.0};
}

} // namespace

RgbaImage PaintLogo(int width, int height, const uint8_t outside[4])
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);

    // Fit the design box, keeping its proportions, centred.
    double scale = std::min(width / kDesignW, height / kDesignH);
    // A 48 x 48 picture gets scale 1, offX 0 and offY 1, a margin of one pixel above and below.
    double offX = (width - kDesignW * scale) / 2.0;
    double offY = (height - kDesignH * scale) / 2.0;
    const Colour white{1, 1, 1, 1};
    const Colour orange{0.96, 0.58, 0.12, 1.0};
    const Colour background{outside[0] / 255.0, outside[1] / 255.0, outside[2] / 255.0,
                            outside[3] / 255.0};
    constexpr int kSamples = 4;

    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            int tile = 0, letter = 0, bar = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    double x = (px + (sx + 0.5) / kSamples - offX) / scale;
                    double y = (py + (sy + 0.5) / kSamples - offY) / scale;
                    // Letter and bar are counted only inside the tile, so neither count can exceed
                    // tile.
                    if (!InTile(x, y))
                        continue;
                    ++tile;
                    if (InLetter(x, y))
                        ++letter;
                    else if (InBar(x, y) || InTick(x, y))
                        ++bar;
                }
            }
            constexpr double n = kSamples * kSamples;
            double centreY = (py + 0.5 - offY) / scale;
            Colour c = Mix(background, TileColour(centreY), tile / n);
            if (tile > 0) {
                // These are shares of the tile's samples, not of all 16: with 8 samples in the
                // tile and 4 in the letter, white gets 0.5. The test above keeps the divisor from
                // being zero.
                c = Mix(c, white, letter / double(tile));
                c = Mix(c, orange, bar / double(tile));
            }
            uint8_t* out = &image.rgba[(size_t(py) * width + px) * 4];
            out[0] = uint8_t(std::lround(c.r * 255));
            out[1] = uint8_t(std::lround(c.g * 255));
            out[2] = uint8_t(std::lround(c.b * 255));
            out[3] = uint8_t(std::lround(c.a * 255));
        }
    }
    return image;
}
