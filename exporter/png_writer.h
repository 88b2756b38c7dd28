// PNG files of a chart's pixels, made for speed rather than for the smallest file.
//
// A chart is white paper crossed by a vertical grid, so nearly every row repeats the row
// above it. Each row is stored with PNG's "Up" filter (its difference to the row above),
// which turns the picture into long runs of zero bytes, and the runs are compressed with
// deflate's fixed codes as back-references to the byte before (run-length coding). The file
// comes out a few times larger than zlib's best, and about ten times faster than a general
// encoder, which tries five filters on every row and searches for matches everywhere; a
// batch of charts spent most of its time there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kalvinty::exporter {

// Returns the PNG file (8-bit RGB) for height rows of width pixels 0xAARRGGBB, alpha
// ignored, as a QImage of Format_RGB32 keeps them, the rows starting stride pixels apart.
// A positive dotsPerInch is recorded as the physical resolution.
std::string EncodePng(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride,
                      int dotsPerInch);

}  // namespace kalvinty::exporter
