#pragma once

// RGBA pictures as PNG files (libpng), for the window's snapshots and the tests that compare them.

#include <cstdint>
#include <string>
#include <vector>

namespace moxie::app {

struct Rgba {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;  // rows from the top, 4 bytes a pixel
};

bool write_png(const std::string& path, const Rgba& picture, std::string& error);
// Any PNG, converted to 8-bit RGBA; false with "PATH: why" when it cannot be read.
bool read_png(const std::string& path, Rgba& out, std::string& error);

}  // namespace moxie::app
