// kolvex-mklogo: the build step that turns the Kolvex mark (LogoImage.cpp) into the
// program's image resources and the desktop icons.
//
//   kolvex-mklogo logo OUT       the About logo: a flattened BMessage holding an archived
//                                48 x 46 B_RGB16 BBitmap (resource 'BBMP' "logo")
//   kolvex-mklogo icon SIZE OUT  a window icon: the same for a SIZE x SIZE B_RGBA32 bitmap
//   kolvex-mklogo png SIZE OUT   a SIZE x SIZE PNG for the desktop menu
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app/BMessage.h"
#include "platform/interface/BBitmap.h"
#include "resources/tools/LogoImage.h"
#include "resources/tools/PngWriter.h"

namespace {

const uint8_t kOpaqueWhite[4] = {255, 255, 255, 255};
const uint8_t kTransparent[4] = {0, 0, 0, 0};

uint16_t ToRgb16(const uint8_t* rgba)
{
    auto scale = [](uint8_t v, int max) { return uint16_t((v * max + 127) / 255); };
    return uint16_t(scale(rgba[0], 31) << 11 | scale(rgba[1], 63) << 5 | scale(rgba[2], 31));
}

void CopyPixels(const RgbaImage& image, BBitmap* bitmap)
{
    uint8_t* bits = static_cast<uint8_t*>(bitmap->Bits());
    const bool rgb16 = bitmap->ColorSpace() == B_RGB16;
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = bits + size_t(y) * size_t(bitmap->BytesPerRow());
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* in = &image.rgba[(size_t(y) * image.width + x) * 4];
            if (rgb16) {
                uint16_t pixel = ToRgb16(in); // little endian
                row[x * 2] = uint8_t(pixel & 0xff);
                row[x * 2 + 1] = uint8_t(pixel >> 8);
            } else { // B, G, R, A
                uint8_t* out = row + x * 4;
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = in[3];
            }
        }
    }
}

bool WriteArchive(const RgbaImage& image, color_space space, const char* path)
{
    BBitmap bitmap(BRect(0, 0, float(image.width - 1), float(image.height - 1)), space);
    if (bitmap.InitCheck() != B_OK)
        return false;
    CopyPixels(image, &bitmap);
    BMessage archive;
    if (bitmap.Archive(&archive) != B_OK)
        return false;
    const std::string bytes = archive.Flatten();
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

int Usage()
{
    std::fprintf(stderr, "usage: kolvex-mklogo logo OUT | icon SIZE OUT | png SIZE OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "logo") == 0) {
        if (WriteArchive(PaintLogo(48, 46, kOpaqueWhite), B_RGB16, argv[2]))
            return 0;
    } else if (argc == 4 && (std::strcmp(argv[1], "icon") == 0 ||
                             std::strcmp(argv[1], "png") == 0)) {
        int size = std::atoi(argv[2]);
        if (size < 8 || size > 512)
            return Usage();
        RgbaImage image = PaintLogo(size, size, kTransparent);
        bool ok = std::strcmp(argv[1], "png") == 0 ? WritePng(image, argv[3])
                                                   : WriteArchive(image, B_RGBA32, argv[3]);
        if (ok)
            return 0;
    } else {
        return Usage();
    }
    std::fprintf(stderr, "kolvex-mklogo: cannot write %s\n", argv[argc - 1]);
    return 1;
}
