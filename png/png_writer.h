// PNG files of pixels: the charts of kalvinty-chart and the icons of desktop packaging both
// come from here. zlib compresses and checksums; what this module adds is the choice of
// filter and strategy for such pictures, described in png_writer.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kalvinty::png {

// What a file keeps of each 0xAARRGGBB pixel.
enum class Channels {
    Rgb,   // colour type 2: the alpha is ignored, as a QImage of Format_RGB32 leaves it
    Rgba,  // colour type 6: the alpha too, not premultiplied
};

// Returns the PNG file (8 bits a sample) for height rows of width pixels 0xAARRGGBB, the
// rows starting stride pixels apart; width and height from 1 up. A positive dotsPerInch is
// recorded as the physical resolution. Throws std::bad_alloc when zlib finds no memory.
std::string EncodePng(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride,
                      Channels channels, int dotsPerInch);

}  // namespace kalvinty::png
