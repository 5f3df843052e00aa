#pragma once
#include <string>

#include "resources/tools/LogoImage.h"

// Writes image as an RGBA PNG (uncompressed deflate blocks: the icons are tiny).
// False when the file cannot be written.
bool WritePng(const RgbaImage& image, const std::string& path);
