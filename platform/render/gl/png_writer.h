#pragma once
// Writes RGBA pixels to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace vr {

// GL reads rows bottom-up; images are stored top-down.
void FlipRows(std::vector<uint8_t>& rgba, int width, int height);

// `rgba` holds width * height * 4 bytes, first row on top. False if the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace vr
