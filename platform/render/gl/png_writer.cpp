/*
 * Turns bottom-up GL pixel rows into top-down ones in place and hands RGBA bytes to
 * stb_image_write for saving as PNG.
 */
#include "platform/render/gl/png_writer.h"

#include <stb_image_write.h>

#include <algorithm>

namespace vr {

void FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps mirrored rows up to the middle: with height 5, rows 0-4 and 1-3 trade places and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<long>(row * static_cast<size_t>(y)),
                         rgba.begin() + static_cast<long>(row * static_cast<size_t>(y + 1)),
                         rgba.begin() + static_cast<long>(row * static_cast<size_t>(height - 1 - y)));
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace vr
