#pragma once
#include "platform/app/SupportDefs.h"

struct rgb_color {
    uint8 red, green, blue, alpha;
    bool operator==(const rgb_color& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const rgb_color& o) const { return !(*this == o); }
};

inline rgb_color make_color(uint8 r, uint8 g, uint8 b, uint8 a = 255) { return rgb_color{r, g, b, a}; }

enum color_space : uint32 {
    B_NO_COLOR_SPACE = 0,
    B_RGB32 = 0x0008,  // B, G, R, A bytes; alpha ignored
    B_RGBA32 = 0x2008, // B, G, R, A bytes
    B_RGB16 = 0x0005,  // 5-6-5, little endian
};
