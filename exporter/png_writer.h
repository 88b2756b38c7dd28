// PNG files of a chart's pixels, made for speed rather than for the smallest file.
//
// A chart holds few colours (white, the three curve colours and the grey steps of smoothed
// text), so it is written with a palette whenever it has 256 colours or fewer, and as plain
// RGB otherwise; rows are not filtered, and zlib compresses at its fastest level. A general
// encoder tries five filters on every row of 32-bit pixels, which costs several times the
// drawing itself; a batch of charts spends its time here. The compressor and its buffers
// are kept from one picture to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kalvinty::exporter {

class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // Returns the file for height rows of width pixels 0xAARRGGBB (alpha ignored, as a
    // QImage of Format_RGB32 keeps them), the rows starting stride pixels apart. A positive
    // dotsPerInch is recorded as the physical resolution. Empty if the compressor fails.
    std::string Encode(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride,
                       int dotsPerInch);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kalvinty::exporter
