#pragma once
#include <cstdint>
#include <vector>

// The Kolvex mark: a blue tile with a white "K" over an orange bar, drawn by code
// (4 x 4 supersampling) so that every size comes from one design.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // row by row, 4 bytes a pixel
};

// The design fitted into width x height; outside the tile the pixels take `outside`
// (RGBA, e.g. opaque white for the About logo, transparent for icons).
RgbaImage PaintLogo(int width, int height, const uint8_t outside[4]);
