// PNG files of pixels, made for speed rather than for the smallest file: the charts of
// kalvinty-chart and the icons of desktop packaging both come from here.
//
// A chart is white paper crossed by a vertical grid, so nearly every row repeats the row
// above it. Each row is stored with PNG's "Up" filter (its difference to the row above),
// which turns the picture into long runs of zero bytes, and the runs are compressed with
// deflate's fixed codes as back-references to the byte before (run-length coding). The file
// comes out a few times larger than zlib's best, and about ten times faster than a general
// encoder, which tries five filters on every row and searches for matches everywhere; a
// batch of charts spent most of its time there. An icon is mostly transparent ground, which
// the same runs store just as well.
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
// rows starting stride pixels apart. A positive dotsPerInch is recorded as the physical
// resolution.
std::string EncodePng(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride,
                      Channels channels, int dotsPerInch);

}  // namespace kalvinty::png
